// Returns the constant 2, under a name distinct from linkedFirst.
int linkedSecond() { return 2; }
