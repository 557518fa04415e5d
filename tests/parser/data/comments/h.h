/* Declares one int, giving the comment test an included file. */
int in_header;
