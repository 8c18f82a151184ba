/* Reference: a C program that starts and exits at once, the floor for start-up. */
int main(void) { return 0; }
