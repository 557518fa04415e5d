/* Recursive functions: factorial, Fibonacci, Euclid, Ackermann on small numbers. */
long factorial(int n) { return n <= 1 ? 1L : n * factorial(n - 1); }
int fib(int n) {
  if (n < 2) return n;
  return fib(n - 1) + fib(n - 2);
}
unsigned gcd(unsigned a, unsigned b) { return b == 0 ? a : gcd(b, a % b); }
int ack(int m, int n) {
  if (m == 0) return n + 1;
  if (n == 0) return ack(m - 1, 1);
  return ack(m - 1, ack(m, n - 1));
}
