// The registration tool.
int main() { return 0; }
