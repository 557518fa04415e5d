/* Ends with its #if group still open, without an #endif. */
two
#if 1
