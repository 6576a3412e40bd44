# Thin wrapper over CMake: `make` builds, `make test` sets up, builds and runs every test.
# Every target prints one line per stage and shows a stage's output only when it fails; V=1
# shows all of it as it comes. A new target's stages go through $(QUIET) in the same way:
#   @$(QUIET) "Building the package ..." COMMAND...
MAKEFLAGS += --no-print-directory
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
V ?= 0
QUIET = V=$(V) scripts/quiet.sh

# The fuzz build: clang with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 10
FUZZ_TARGETS ?=

.PHONY: all build test package-check deb prereqs configure demo demo-interactive demo-zmodem clean install fuzz fuzz-build bench release release-configure release-programs

all: build

prereqs:
	@$(QUIET) "Checking the Debian packages the build needs ..." scripts/prereqs.sh

configure: prereqs
	@$(QUIET) "Configuring $(BUILD)/ ..." \
	  cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: configure
	@$(QUIET) "Building in $(BUILD)/ ..." cmake --build $(BUILD) -j $(JOBS)

# Ends with ctest's summary; a failing test's output is shown in full. PACKAGE_CHECK=no leaves
# the package out (the sanitizer run of CI: it is the same package).
PACKAGE_CHECK ?= yes
test: build $(if $(filter yes,$(PACKAGE_CHECK)),package-check,)
	@V=$(V) scripts/run-tests.sh $(BUILD) $(JOBS)

# The Debian package, built with Debian's own tools and checked with lintian.
DEB_BUILD ?= build-deb
deb: prereqs
	@V=$(V) scripts/deb.sh $(DEB_BUILD)

# The package as an operator installs it: unpacked into a scratch root, its door checks a copy
# of its demo board.
package-check: deb
	@$(QUIET) "Checking the installed door on the installed demo board ..." \
	  scripts/deb-check.sh $(DEB_BUILD)/tarvik_*.deb

# `make fuzz FUZZ_SECONDS=60` runs every target a minute; FUZZ_TARGETS="limits dor_info" picks some.
fuzz: fuzz-build
	@scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

fuzz-build:
	@$(QUIET) "Checking the Debian packages the fuzz build needs ..." scripts/prereqs.sh fuzz
	@$(QUIET) "Configuring $(FUZZ_BUILD)/ ..." \
	  cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++-16 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTARVIK_FUZZ=ON -DTARVIK_TESTS=OFF -DTARVIK_WERROR=ON
	@$(QUIET) "Building in $(FUZZ_BUILD)/ ..." cmake --build $(FUZZ_BUILD) -j $(JOBS)

demo: build
	@scripts/demo.sh $(BUILD)

demo-interactive: build
	@scripts/demo.sh $(BUILD) --interactive

# Real transfers with tarvik-zmodem; PORT=N waits for you on 127.0.0.1:N instead of a script.
demo-zmodem: build
	@scripts/demo.sh $(BUILD) --zmodem $(PORT)

# The release build: what is installed and benchmarked; no tests, no test-only switches.
# `make install` builds only the programs it installs, `make bench` the tools as well.
RELEASE_BUILD ?= build-release
RELEASE_TARGETS ?= tarvik tarvik-zmodem tarvik-dosbox
release-configure: prereqs
	@$(QUIET) "Configuring $(RELEASE_BUILD)/ ..." \
	  cmake -S . -B $(RELEASE_BUILD) -DCMAKE_BUILD_TYPE=Release -DTARVIK_TESTS=OFF $(CMAKE_FLAGS)

release: release-configure
	@$(QUIET) "Building in $(RELEASE_BUILD)/ ..." cmake --build $(RELEASE_BUILD) -j $(JOBS)

release-programs: release-configure
	@$(QUIET) "Building the programs in $(RELEASE_BUILD)/ ..." \
	  cmake --build $(RELEASE_BUILD) -j $(JOBS) --target $(RELEASE_TARGETS)

# The benchmark: door against floor, figure by figure, on the release build; the figures are
# its result, so they are printed as they come.
bench: release
	@$(RELEASE_BUILD)/tarvik-bench $(BENCH_ARGS)

# Under PREFIX, else the prefix the release build was configured with (/usr/local by default).
install: release-programs
	@prefix='$(PREFIX)'; \
	[ -n "$$prefix" ] || prefix=$$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' $(RELEASE_BUILD)/CMakeCache.txt); \
	$(QUIET) "Installing under $$prefix ..." cmake --install $(RELEASE_BUILD) --prefix "$$prefix"

clean:
	@rm -rf $(BUILD)
