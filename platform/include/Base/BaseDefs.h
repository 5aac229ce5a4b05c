#pragma once

// Export control of the base library: exported classes and functions are marked BASE_API.
// Building the library defines BASE_EXPORTS; a static build defines BASE_STATIC.

#if defined(BASE_STATIC)
#define BASE_API
#elif defined(_WIN32)
#if defined(BASE_EXPORTS)
#define BASE_API __declspec(dllexport)
#else
#define BASE_API __declspec(dllimport)
#endif
#elif defined(__GNUC__)
#define BASE_API __attribute__((visibility("default")))
#else
#define BASE_API
#endif
