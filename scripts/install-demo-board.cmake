# Run by `cmake --install`: the demo board's Tarvik.Cfg names the installed tarvik-zmodem as
# its transfer program (line 3), under whatever prefix this install goes to, so the board runs
# as installed. TARVIK_DEMO_SOURCE, TARVIK_DEMO_DEST and TARVIK_BINDIR come from the build.
if(IS_ABSOLUTE "${TARVIK_BINDIR}")
  set(program "${TARVIK_BINDIR}/tarvik-zmodem")
else()
  set(program "${CMAKE_INSTALL_PREFIX}/${TARVIK_BINDIR}/tarvik-zmodem")
endif()
if(program MATCHES "[ \t]")
  message(FATAL_ERROR "The demo board's transfer program must be a path without blanks: ${program}")
endif()
file(READ "${TARVIK_DEMO_SOURCE}/Tarvik.Cfg" config)
string(REPLACE "C:\\BIMODEM\\BIMODEM.EXE   the transfer program"
               "${program}   the transfer program (tarvik-zmodem)" config "${config}")
# The door's text files end their lines with CR LF, whatever file(READ) made of them.
string(REPLACE "\r" "" config "${config}")
string(REPLACE "\n" "\r\n" config "${config}")
set(dest "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${TARVIK_DEMO_DEST}/Tarvik.Cfg")
message(STATUS "Installing: ${dest}")
file(WRITE "${dest}" "${config}")
