// The test main of the programs that open windows: the same main on a QApplication.
#define NIMBORA_TEST_GUI
#include "support/TestMain.cpp"
