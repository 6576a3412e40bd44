// PLACEHOLDER: the bookkeeping steps are built by later changes.
#include "books/books_steps.h"

namespace tarvik {

void Uploads() {}
void Downloads() {}
void UpdateCount() {}
void WriteSysLog() {}
void PromptForDescription() {}

}  // namespace tarvik
