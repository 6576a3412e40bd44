// PLACEHOLDER: the description prompt is built by a later change.
#include "books/books_steps.h"

namespace tarvik {

void PromptForDescription() {}

}  // namespace tarvik
