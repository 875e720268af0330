/* The floor of a command's own start: a statically linked program that does nothing. */
int main(void) {
  return 0;
}
