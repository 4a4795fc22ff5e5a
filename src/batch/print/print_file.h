#pragma once
// Printing a stored text file with PRNDATEI through the program's print sequence (printer
// set-up, the shared printing device, the job and its messages).

#include <functional>
#include <string>
#include <string_view>

class QWidget;

namespace bx::batch {

enum class PrintOutcome {
  NotOpened,   // the file could not be opened (reported through `error`)
  NotSetUp,    // the printer set-up was cancelled or found no usable printer
  NotPrinted,  // the printer was not ready (reported by the sequence)
  Printed,
};

// Prints the file at path (CP1252) with the title of its kind ("Steuerdatei") for the window
// owner, over which the print dialog stands. `printing`, when given, is called once the set-up has
// succeeded, before the job is made.
PrintOutcome print_text_file(QWidget& owner, const std::string& path, std::string_view title,
                             const std::function<void(std::string_view)>& error,
                             const std::function<void()>& printing = {});

}  // namespace bx::batch
