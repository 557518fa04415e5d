== status 0
== out
/* -sa: '//' is not a comment, numbers with signs, sizeof and extra tokens. */
a // b
three tokens
sizeof works
== err
