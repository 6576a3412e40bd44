// A caller's YMODEM-G receiver: no program a caller installs here asks for YMODEM-G (lrzsz's rb
// cannot), so the scripted caller plays one to see a board's download stream that way. It asks
// with 'G' for each file's header and its data, takes the blocks as they stream (no answer to
// any), answers the end of each file, and stores each file under the last component of its
// name in the current directory, cut to the size the header gives.
#pragma once

namespace tarvik::zcaller {

// Receives a batch on descriptors `in` and `out`; 0 when the batch ended whole, 1 otherwise.
int ReceiveYmodemG(int in, int out);

}  // namespace tarvik::zcaller
