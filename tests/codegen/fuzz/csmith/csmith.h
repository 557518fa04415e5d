/* csmith.h: what the programs of csmith (the random C program generator) include, for the
   compilers of the csmith oracle: cc05, avr-gcc and SDCC, all with a 16-bit int, a 16-bit
   pointer and a 32-bit long. It stands in for csmith's own run-time header, which needs the
   standard headers: the fixed-width types, the "safe" arithmetic that csmith calls so that no
   operation is undefined (here with the bounds of a 16-bit int: an int8_t or int16_t shifts in
   a 16-bit int), and the checksum of the globals, a CRC-32 that main's end hands over: cc05's
   program leaves it in the global csmith_ck, which the simulator run reads; avr-gcc's writes
   "CK=" and eight hex digits to the UART that simavr prints; SDCC's writes them to ucsim's
   simulator interface at 0x0200. Each program compiled by all three sees this same text. */
#ifndef CSMITH_H
#define CSMITH_H

typedef signed char int8_t;
typedef unsigned char uint8_t;
typedef int int16_t;
typedef unsigned int uint16_t;
typedef long int32_t;
typedef unsigned long uint32_t;

#define INT8_MIN (-128)
#define INT8_MAX 127
#define UINT8_MAX 255
#define INT16_MIN (-32767 - 1)
#define INT16_MAX 32767
#define UINT16_MAX 65535u
#define INT32_MIN (-2147483647L - 1)
#define INT32_MAX 2147483647L
#define UINT32_MAX 4294967295ul

/* The safe operations of a signed type T with its bounds and the width in which it shifts
   (int for the types up to 16 bits, long for int32_t): an operation whose result would not
   fit, or whose shift count is out of range, gives its left operand. They are written as
   statements over few values: their frames share page zero with the program's. */
#define CSMITH_SIGNED(T, MIN, MAX, BITS)                                                      \
  static T safe_unary_minus_func_##T##_s(T si) {                                            \
    if (si == MIN) return si;                                                               \
    return -si;                                                                             \
  }                                                                                         \
  static T safe_mod_func_##T##_s_s(T si1, T si2) {                                          \
    if (si2 == 0 || (si1 == MIN && si2 == -1)) return si1;                                  \
    return si1 % si2;                                                                       \
  }                                                                                         \
  static T safe_div_func_##T##_s_s(T si1, T si2) {                                          \
    if (si2 == 0 || (si1 == MIN && si2 == -1)) return si1;                                  \
    return si1 / si2;                                                                       \
  }                                                                                         \
  static T safe_lshift_func_##T##_s_s(T left, int right) {                                  \
    if (left < 0 || right < 0 || right >= BITS || left > (MAX >> right)) return left;       \
    return left << right;                                                                   \
  }                                                                                         \
  static T safe_lshift_func_##T##_s_u(T left, unsigned int right) {                         \
    if (left < 0 || right >= BITS || left > (MAX >> right)) return left;                    \
    return left << right;                                                                   \
  }                                                                                         \
  static T safe_rshift_func_##T##_s_s(T left, int right) {                                  \
    if (left < 0 || right < 0 || right >= BITS) return left;                                \
    return left >> right;                                                                   \
  }                                                                                         \
  static T safe_rshift_func_##T##_s_u(T left, unsigned int right) {                         \
    if (left < 0 || right >= BITS) return left;                                             \
    return left >> right;                                                                   \
  }

/* Sum, difference and product of a signed type narrower than W, worked in W, where they
   cannot overflow. */
#define CSMITH_WIDENED(T, W, MIN, MAX)                                                        \
  static T safe_add_func_##T##_s_s(T si1, T si2) {                                          \
    W r = (W)si1 + si2;                                                                     \
    if (r < MIN || r > MAX) return si1;                                                     \
    return (T)r;                                                                            \
  }                                                                                         \
  static T safe_sub_func_##T##_s_s(T si1, T si2) {                                          \
    W r = (W)si1 - si2;                                                                     \
    if (r < MIN || r > MAX) return si1;                                                     \
    return (T)r;                                                                            \
  }                                                                                         \
  static T safe_mul_func_##T##_s_s(T si1, T si2) {                                          \
    W r = (W)si1 * si2;                                                                     \
    if (r < MIN || r > MAX) return si1;                                                     \
    return (T)r;                                                                            \
  }

CSMITH_SIGNED(int8_t, INT8_MIN, INT8_MAX, 16)
CSMITH_SIGNED(int16_t, INT16_MIN, INT16_MAX, 16)
CSMITH_SIGNED(int32_t, INT32_MIN, INT32_MAX, 32)
CSMITH_WIDENED(int8_t, int, INT8_MIN, INT8_MAX)
CSMITH_WIDENED(int16_t, long, INT16_MIN, INT16_MAX)

/* int32_t has no wider type: its bounds are tested before the operation. */
static int32_t safe_add_func_int32_t_s_s(int32_t si1, int32_t si2) {
  if (si1 > 0 && si2 > 0 && si1 > INT32_MAX - si2) return si1;
  if (si1 < 0 && si2 < 0 && si1 < INT32_MIN - si2) return si1;
  return si1 + si2;
}
static int32_t safe_sub_func_int32_t_s_s(int32_t si1, int32_t si2) {
  if (si2 > 0 && si1 < INT32_MIN + si2) return si1;
  if (si2 < 0 && si1 > INT32_MAX + si2) return si1;
  return si1 - si2;
}
static int32_t safe_mul_func_int32_t_s_s(int32_t si1, int32_t si2) {
  if (si1 > 0 && si2 > 0) {
    if (si1 > INT32_MAX / si2) return si1;
  } else if (si1 > 0) {
    if (si2 < INT32_MIN / si1) return si1;
  } else if (si2 > 0) {
    if (si1 < INT32_MIN / si2) return si1;
  } else if (si1 != 0 && si2 < INT32_MAX / si1) {
    return si1;
  }
  return si1 * si2;
}

/* The same for an unsigned type: its arithmetic wraps (computed in unsigned int at least: a
   uint8_t product in int could overflow), shifts keep their bounds. */
#define CSMITH_UNSIGNED(T, U, MAX, BITS)                                                       \
  static T safe_unary_minus_func_##T##_u(T ui) { return -(U)ui; }                            \
  static T safe_add_func_##T##_u_u(T ui1, T ui2) { return (U)ui1 + ui2; }                    \
  static T safe_sub_func_##T##_u_u(T ui1, T ui2) { return (U)ui1 - ui2; }                    \
  static T safe_mul_func_##T##_u_u(T ui1, T ui2) { return (U)ui1 * ui2; }                    \
  static T safe_mod_func_##T##_u_u(T ui1, T ui2) { return ui2 == 0 ? ui1 : ui1 % ui2; }      \
  static T safe_div_func_##T##_u_u(T ui1, T ui2) { return ui2 == 0 ? ui1 : ui1 / ui2; }      \
  static T safe_lshift_func_##T##_u_s(T left, int right) {                                   \
    return right < 0 || right >= BITS || left > (MAX >> right) ? left : (U)left << right;    \
  }                                                                                          \
  static T safe_lshift_func_##T##_u_u(T left, unsigned int right) {                          \
    return right >= BITS || left > (MAX >> right) ? left : (U)left << right;                 \
  }                                                                                          \
  static T safe_rshift_func_##T##_u_s(T left, int right) {                                   \
    return right < 0 || right >= BITS ? left : left >> right;                                \
  }                                                                                          \
  static T safe_rshift_func_##T##_u_u(T left, unsigned int right) {                          \
    return right >= BITS ? left : left >> right;                                             \
  }

CSMITH_UNSIGNED(uint8_t, unsigned int, UINT8_MAX, 16)
CSMITH_UNSIGNED(uint16_t, unsigned int, UINT16_MAX, 16)
CSMITH_UNSIGNED(uint32_t, unsigned long, UINT32_MAX, 32)

/* The checksum: CRC-32 (reflected, polynomial 0xEDB88320) over the four bytes of each value,
   low byte first, a nibble at a time. */
static const uint32_t csmith_crcnibble[16] = {
    0x00000000ul, 0x1DB71064ul, 0x3B6E20C8ul, 0x26D930ACul, 0x76DC4190ul, 0x6B6B51F4ul,
    0x4DB26158ul, 0x5005713Cul, 0xEDB88320ul, 0xF00F9344ul, 0xD6D6A3E8ul, 0xCB61B38Cul,
    0x9B64C2B0ul, 0x86D3D2D4ul, 0xA00AE278ul, 0xBDBDF21Cul};
static uint32_t crc32_context = 0xFFFFFFFFul;
uint32_t csmith_ck;

static void crc32_gentab(void) {}

static void csmith_crc(uint32_t value) {
  int n;
  for (n = 0; n < 8; n++) {
    crc32_context = (crc32_context >> 4) ^ csmith_crcnibble[(unsigned char)(crc32_context ^ value) & 15];
    value >>= 4;
  }
}
/* The name and the printing flag are left out: nothing is printed on the way. */
#define transparent_crc(value, name, flag) csmith_crc((uint32_t)(value))

static void platform_main_begin(void) {}

#if defined(__AVR__)
#define CSMITH_PORT (*(volatile unsigned char *)0xC6) /* UDR0 of the ATmega1284P */
#elif defined(__SDCC)
#define CSMITH_PORT (*(volatile unsigned char *)0x0200) /* ucsim's simulator interface */
#endif

static void platform_main_end(uint32_t crc, int flag) {
#ifdef CSMITH_PORT
  static const char hex[] = "0123456789ABCDEF";
  int shift;
#ifdef __SDCC
#define CSMITH_PUT(c) (CSMITH_PORT = 'p', CSMITH_PORT = (c))
#else
#define CSMITH_PUT(c) (CSMITH_PORT = (c))
#endif
  CSMITH_PUT('C');
  CSMITH_PUT('K');
  CSMITH_PUT('=');
  for (shift = 28; shift >= 0; shift -= 4) CSMITH_PUT(hex[(unsigned char)(crc >> shift) & 15]);
  CSMITH_PUT('\n');
#ifdef __SDCC
  CSMITH_PORT = 's';
  for (;;) {
  }
#else
  __asm__ volatile("cli\n\tsleep");
#endif
#endif
  csmith_ck = crc;
  (void)flag;
}

#endif
