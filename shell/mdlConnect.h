#pragma once

// The program's entry point: the start-up in both modes.
int Main(int argc, char** argv);
