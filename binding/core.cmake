# Qt-free SNMP core: catalogue model, value formats, message tables, session
# and request engine over Net-SNMP, and the catalogue arrays that several
# forms share (the main window's, the TFTP target and transfer command, the
# radio's, the client table, the security choices and rules of the
# Wireless and Multi-SSID screens).

file(GLOB KSR_SNMP_CORE_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/core/*.cpp)
add_library(ksr_snmp STATIC ${KSR_SNMP_CORE_SOURCES} ${CMAKE_CURRENT_SOURCE_DIR}/MainArrays.cpp
                              ${CMAKE_CURRENT_SOURCE_DIR}/TftpArrays.cpp
                              ${CMAKE_CURRENT_SOURCE_DIR}/RadioArrays.cpp
                              ${CMAKE_CURRENT_SOURCE_DIR}/ClientArrays.cpp
                              ${CMAKE_CURRENT_SOURCE_DIR}/WirelessSecurity.cpp)
target_include_directories(ksr_snmp PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/core ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(ksr_snmp PUBLIC ksr_platform PRIVATE PkgConfig::NETSNMP)

if(NOT KSR_CORE_ONLY)
  add_library(ksr_snmp_qt STATIC ${CMAKE_CURRENT_SOURCE_DIR}/SnmpEventProcessor.cpp
                                 ${CMAKE_CURRENT_SOURCE_DIR}/BlockingWait.cpp)
  target_link_libraries(ksr_snmp_qt PUBLIC ksr_snmp Qt6::Core Qt6::Gui PRIVATE PkgConfig::GLIB ${CMAKE_DL_LIBS})
  set_target_properties(ksr_snmp_qt PROPERTIES AUTOMOC ON)
endif()
