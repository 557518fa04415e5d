/* Lists numbers, characters, strings, names and operators as tokens, with boundary values such as
   32767 and 32768 beside malformed ones such as 1uu. */
32767 32768 0x8000 65536 2147483648 4294967295 0xFFFFu 0x10000u 0777 010L 1ul 0x7FFFFFFFl
0b101 0b 0x 09 12abc 1uu 4294967296 99999999999 0x123456789
1.5 1.5f 1.5L .5 1e3 1e 1e+ 1e311 1e39 3.4e38 1.0e-3 2.5x
'a' 'ab' '\377' '\n' '\x41' '\q' L'a' '\0'
"ab" "cd" L"wide" "a\tb\x41\101\"\\" "" "x"
"ab" "ab"
_Bool while whilex _while sizeof int unsigned auto
a$b @ ` \# ... -> <<= >>= ## # ?
