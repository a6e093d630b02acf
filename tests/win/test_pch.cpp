// The precompiled test framework headers are made from this file.
