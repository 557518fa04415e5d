macro: macro
 nop
 endm
 macro
nop: macro
 \\nop
 endm
 nop
