// Returns the constant 1, with no input and no state.
int linkedFirst() { return 1; }
