/*
 * Directs chart lines to one current target. out_ points at it, while file_ owns it only when it
 * is a named file, which is how Close chooses between closing and flushing.
 */
#include "classchart/chart_output.h"

#include "rtl/dos_errors.h"
#include "rtl/dos_path.h"
#include "rtl/exceptions.h"

void ChartOutput::Open(const std::string& fileName) {
  // Finishes any earlier output before binding again.
  Close();
  if (fileName.empty()) {
    out_ = &rtl::StdOut();
  } else {
    file_ = std::make_unique<rtl::TextOutput>(rtl::CutTo255(fileName));
    out_ = file_.get();
  }
}

void ChartOutput::PutIndentedLine(int32_t indentLevel, std::string_view text) {
  if (out_ == nullptr) throw EInOutError(rtl::kDosFileNotOpen);
  // Level 3 gives six blanks; negative levels give none.
  line_.assign(2 * static_cast<size_t>(indentLevel > 0 ? indentLevel : 0), ' ');
  line_ += text;
  out_->WriteLine(line_);
}

void ChartOutput::Close() {
  if (out_ == nullptr) return;
  rtl::TextOutput* out = out_;
  out_ = nullptr;
  // Released even when the close fails, so the file is never written twice.
  std::unique_ptr<rtl::TextOutput> file = std::move(file_);
  if (file) {
    file->Close();
  } else {
    out->Flush();
  }
}
