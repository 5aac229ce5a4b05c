#pragma once

// Export macro of the protocol library: the same sources build the Windows DLL and the .so.
#if defined(_WIN32)
#  if defined(QVPROTOCOL_BUILD)
#    define QVPROTOCOL_API __declspec(dllexport)
#  else
#    define QVPROTOCOL_API __declspec(dllimport)
#  endif
#else
#  define QVPROTOCOL_API __attribute__((visibility("default")))
#endif
