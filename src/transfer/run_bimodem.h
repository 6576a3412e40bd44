// The transfer launch: builds the transfer program's command line, runs it and judges its end.
#pragma once

namespace tarvik {

void RunBimodem();

}  // namespace tarvik
