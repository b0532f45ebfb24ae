// A box of the copy run outside the message catalogue: a result code the
// run does not expect. The code itself is not shown.
#pragma once

void ShowPiracyError();
