/* Postfix and prefix increments and decrements as values: the old value, then the variable
   updated (char, int, long, a pointer). Returns 0, or the number of the first check that
   failed. */
long la, lb; int i, j; char c; unsigned char u; int arr[3] = {10, 20, 30}; int *p = arr;
int main(void) {
  j = 5; i = j++;
  if (i != 5 || j != 6) return 1;
  i = j--;
  if (i != 6 || j != 5) return 2;
  u = 255; c = u++;
  if (c != -1 || u != 0) return 3;
  i = *p++;
  if (i != 10 || *p != 20) return 4;
  i = ++j;
  if (i != 6 || j != 6) return 5;
  lb = 65535L; la = lb++;
  if (la != 65535L || lb != 65536L) return 6;
  la = lb--;
  if (la != 65536L || lb != 65535L) return 7;
  return 0;
}
