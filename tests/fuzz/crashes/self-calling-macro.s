m: macro
 m
 m
 endm
 m
