// Field-book lines as the transfer link's receive takes them: each line of an
// input classed (data, skipped, end) and split both ways. The record stored is
// sent again as the field-book send writes it (the record alone on its line)
// and received again: a data line that gives the same record, both ways.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "transfer/fieldbook_exchange.h"

namespace {

void SentAgain(const std::string& record, bool wholeLine) {
  const std::string& sent = record;  // the send's line is the record
  const bool same = transfer::KindOfReceivedLine(sent) == transfer::ReceivedLine::Data &&
                    transfer::SplitReceivedFieldBookLine(sent, wholeLine).record == record;
  if (!same) fuzz::Violated("a received field-book record sent again reads back differently: " +
                            fuzz::LineAround(record, 0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::RunInput([&] {
    std::string line;
    auto take = [&] {
      if (transfer::KindOfReceivedLine(line) == transfer::ReceivedLine::Data) {
        for (const bool wholeLine : {false, true}) {
          SentAgain(transfer::SplitReceivedFieldBookLine(line, wholeLine).record, wholeLine);
        }
      }
      line.clear();
    };
    for (char c : fuzz::Bytes(data, size)) {
      if (c == '\r') {
        take();
      } else if (c != '\n') {
        line += c;
      }
    }
    take();
  });
  return 0;
}
