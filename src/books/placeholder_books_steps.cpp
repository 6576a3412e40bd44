// PLACEHOLDER: the bookkeeping steps are built by a later change.
#include "books/books_steps.h"

namespace tarvik {

void Uploads() {}
void Downloads() {}
void UpdateCount() {}
void WriteSysLog() {}

}  // namespace tarvik
