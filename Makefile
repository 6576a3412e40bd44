# Thin wrapper over CMake: `make` builds, `make test` sets up, builds and runs every test.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

# The fuzz build: clang with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 10
FUZZ_TARGETS ?=

.PHONY: all build quiet-build test package-check deb prereqs configure demo demo-interactive demo-zmodem clean install fuzz fuzz-build bench release

all: build

prereqs:
	@scripts/prereqs.sh

configure: prereqs
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The demos' build: its output is shown only when it fails, so the demo is what one reads.
quiet-build: configure
	@echo "Building in $(BUILD)/ ..."
	@log=$$(mktemp); \
	if cmake --build $(BUILD) -j $(JOBS) >"$$log" 2>&1; then rm -f "$$log"; \
	else cat "$$log"; rm -f "$$log"; exit 1; fi

# PACKAGE_CHECK=no leaves the package out (the sanitizer run of CI: it is the same package).
PACKAGE_CHECK ?= yes
test: build $(if $(filter yes,$(PACKAGE_CHECK)),package-check,)
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The Debian package, built with Debian's own tools and checked with lintian.
DEB_BUILD ?= build-deb
deb: prereqs
	@scripts/deb.sh $(DEB_BUILD)

# The package as an operator installs it: unpacked into a scratch root, its door checks a copy
# of its demo board.
package-check: deb
	@echo "Checking the installed door on the installed demo board ..."
	@scripts/deb-check.sh $$(ls $(DEB_BUILD)/tarvik_*.deb)

# `make fuzz FUZZ_SECONDS=60` runs every target a minute; FUZZ_TARGETS="limits dor_info" picks some.
fuzz: fuzz-build
	@scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

fuzz-build:
	@scripts/prereqs.sh fuzz
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++-16 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTARVIK_FUZZ=ON -DTARVIK_TESTS=OFF -DTARVIK_WERROR=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)

demo: quiet-build
	@scripts/demo.sh $(BUILD)

demo-interactive: quiet-build
	@scripts/demo.sh $(BUILD) --interactive

# Real transfers with tarvik-zmodem; PORT=N waits for you on 127.0.0.1:N instead of a script.
demo-zmodem: quiet-build
	@scripts/demo.sh $(BUILD) --zmodem $(PORT)

# The release build: what is installed and benchmarked; no tests, no test-only switches.
RELEASE_BUILD ?= build-release
release: prereqs
	@cmake -S . -B $(RELEASE_BUILD) -DCMAKE_BUILD_TYPE=Release -DTARVIK_TESTS=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(RELEASE_BUILD) -j $(JOBS)

# The benchmark: door against floor, figure by figure, on the release build.
bench: release
	@$(RELEASE_BUILD)/tarvik-bench $(BENCH_ARGS)

install: release
	@cmake --install $(RELEASE_BUILD) $(if $(PREFIX),--prefix $(PREFIX),)

clean:
	@rm -rf $(BUILD)
