#pragma once

// The quillmoor program: one instance per user (a later start hands its command line over and
// ends), then the app in its main window until the last window closes. The exit status.
int runQuillmoor(int argc, char *argv[]);
