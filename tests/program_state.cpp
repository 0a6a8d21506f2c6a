/*
 * Passes the tests' reset on to the shell's, qualified so the wrapper does not call itself.
 */
#include "tests/program_state.h"

#include "shell/units.h"

namespace testing_support {

void ResetProgramState() { shell::ResetProgramState(); }

}  // namespace testing_support
