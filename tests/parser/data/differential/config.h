/*
 * Defines version, feature and size macros for the differential sources; VERSION 3 with FEATURE_A
 * gives MODE 2.
 */
#ifndef CONFIG_H
#define CONFIG_H
#define VERSION 3
#define FEATURE_A 1
#undef FEATURE_B
#define BUFSIZE (16 * 4)
#if VERSION >= 3 && defined(FEATURE_A)
# define MODE 2
#elif VERSION == 2
# define MODE 1
#else
# define MODE 0
#endif
#endif
