# The LibreOffice SDK (Debian: libreoffice-dev). When it is there, the Calc front end is built as a UNO
# component and an .oxt; every static library then needs position-independent code to go into it.
# A sanitizer build skips it: soffice cannot load a library built with AddressSanitizer.
set(VLRS_LO_PROGRAM_DIR "/usr/lib/libreoffice/program" CACHE PATH "LibreOffice's program folder")
set(VLRS_LO_SDK_DIR "/usr/lib/libreoffice/sdk" CACHE PATH "LibreOffice's SDK folder")
find_program(VLRS_CPPUMAKER cppumaker HINTS "${VLRS_LO_SDK_DIR}/bin" NO_DEFAULT_PATH)
find_path(VLRS_LO_INCLUDE_DIR cppuhelper/implbase1.hxx HINTS "${VLRS_LO_SDK_DIR}/include")
find_library(VLRS_LO_CPPUHELPER uno_cppuhelpergcc3 HINTS "${VLRS_LO_SDK_DIR}/lib" NO_DEFAULT_PATH)
find_library(VLRS_LO_CPPU uno_cppu HINTS "${VLRS_LO_SDK_DIR}/lib" NO_DEFAULT_PATH)
find_library(VLRS_LO_SAL uno_sal HINTS "${VLRS_LO_SDK_DIR}/lib" NO_DEFAULT_PATH)
find_program(VLRS_SOFFICE soffice HINTS "${VLRS_LO_PROGRAM_DIR}")
find_program(VLRS_ZIP_PYTHON python3)

set(VLRS_CALC OFF)
if(VLRS_CPPUMAKER AND VLRS_LO_INCLUDE_DIR AND VLRS_LO_CPPUHELPER AND VLRS_LO_CPPU AND VLRS_LO_SAL
   AND EXISTS "${VLRS_LO_PROGRAM_DIR}/types.rdb" AND EXISTS "${VLRS_LO_PROGRAM_DIR}/types/offapi.rdb"
   AND NOT VLRS_SANITIZE)
  set(VLRS_CALC ON)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  message(STATUS "LibreOffice SDK found: the Calc front end is built")
else()
  message(STATUS "LibreOffice SDK not found (or a sanitizer build): no Calc front end")
endif()
