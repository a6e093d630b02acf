// The local gateway's process handling is the row-wise tests' own; this folder builds it too.
#include "integration/submit/local_gateway.cpp"
