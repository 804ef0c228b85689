#include "tests/fault_matrix/request_phases.h"

#include <cstdint>
#include <optional>
#include <sstream>

namespace fault_matrix {
namespace {

std::vector<uint8_t> Bytes(const std::string& hex) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

uint32_t Read32(const std::vector<uint8_t>& bytes, size_t at) {
  if (bytes.size() < at + 4) return 0;
  return uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 |
         uint32_t{bytes[at + 3]} << 24;
}

// One piece of an SPI transaction, as the camera's face carries it.
struct Piece {
  size_t request;             // the request that starts the piece
  std::vector<uint8_t> sent;  // the command and data bytes (empty for a read)
  bool end;                   // chip select released after it
};

// The flash pieces of one log line (and, for HID, the command line before it).
std::optional<Piece> PieceOf(const std::vector<std::string>& lines, size_t i,
                             const std::string& face) {
  const std::vector<std::string> w = Words(lines[i]);
  const size_t request = i + 1;
  if (face == "hid") {
    // "set 87 0b000000" then "set 93 PORT COUNT END BYTES..."; "set 87 0a PORT COUNT END".
    if (w.size() < 3 || w[0] != "set" || w[1] != "87") return std::nullopt;
    const std::vector<uint8_t> command = Bytes(w[2]);
    if (command.size() == 4 && command[0] == 0x0A) return Piece{request, {}, command[3] == 1};
    if (command.size() == 4 && command[0] == 0x0B && i + 1 < lines.size()) {
      const std::vector<std::string> data = Words(lines[i + 1]);
      if (data.size() < 3 || data[1] != "93") return std::nullopt;
      const std::vector<uint8_t> frame = Bytes(data[2]);
      if (frame.size() < 3) return std::nullopt;
      const size_t count = std::min<size_t>(frame[1], frame.size() - 3);
      return Piece{request, {frame.begin() + 3, frame.begin() + 3 + count}, frame[2] == 1};
    }
    return std::nullopt;
  }
  if (face == "sys") {
    // "prop-set GUID id 4140 A B C END BYTES..." and "prop-set GUID id 4139 A B C END CMD..."
    if (w.size() < 5 || w[0] != "prop-set") return std::nullopt;
    const std::vector<uint8_t> frame = Bytes(w[4]);
    const uint32_t b = Read32(frame, 4);
    if (frame.size() < 13 || b == 0) return std::nullopt;
    const std::vector<uint8_t> bytes(
        frame.begin() + 13, frame.begin() + 13 + std::min<size_t>(b - 1, frame.size() - 13));
    if (w[3] == "4140") return Piece{request, bytes, frame[12] == 1};
    if (w[3] == "4139") return Piece{request, bytes, frame[12] == 1};  // command, then the read
    return std::nullopt;
  }
  // The Vexor unit: "xu-set GUID node N sel 9 PORT COUNT END BYTES...", "... sel 8 PORT COUNT END"
  if (w.size() < 7 || w[0] != "xu-set" || w[4] != "sel") return std::nullopt;
  const std::vector<uint8_t> frame = Bytes(w[6]);
  if (frame.size() < 3) return std::nullopt;
  if (w[5] == "8") return Piece{request, {}, frame[2] == 1};
  if (w[5] == "9") {
    const size_t count = std::min<size_t>(frame[1], frame.size() - 3);
    return Piece{request, {frame.begin() + 3, frame.begin() + 3 + count}, frame[2] == 1};
  }
  return std::nullopt;
}

}  // namespace

const char* PhaseName(Phase phase) {
  switch (phase) {
    case Phase::Check:
      return "check";
    case Phase::Identify:
      return "identify";
    case Phase::Erase:
      return "erase";
    case Phase::Program:
      return "program";
    case Phase::Verify:
      return "verify";
    case Phase::Protect:
      return "protect";
    case Phase::After:
      return "after";
  }
  return "?";
}

std::vector<PhaseRange> PhasesOfLog(const std::vector<std::string>& lines,
                                    const std::string& face) {
  // The opening request and opcode of each transaction, in order.
  struct Transaction {
    size_t request;
    uint8_t opcode;
  };
  std::vector<Transaction> transactions;
  bool open = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::optional<Piece> piece = PieceOf(lines, i, face);
    if (!piece) continue;
    if (!open && !piece->sent.empty()) transactions.push_back({piece->request, piece->sent[0]});
    open = !piece->end;
  }

  // The job's steps by their commands: its first 9F, the erase after it, the second 9F, the 03
  // reads of the verify, the protect after them, and the reads of the new version.
  std::vector<PhaseRange> phases = {{Phase::Check, 1, 0}};
  const auto begin = [&](Phase phase, size_t request) {
    phases.back().last = request - 1;
    phases.push_back({phase, request, 0});
  };
  int identifies = 0;
  for (const Transaction& t : transactions) {
    const Phase now = phases.back().phase;
    if (t.opcode == 0x9F) {
      ++identifies;
      if (identifies == 1) begin(Phase::Identify, t.request);
      if (identifies == 2) begin(Phase::Program, t.request);
    } else if (now == Phase::Identify) {
      begin(Phase::Erase, t.request);
    } else if (now == Phase::Program && t.opcode == 0x03) {
      begin(Phase::Verify, t.request);
    } else if (now == Phase::Verify && t.opcode != 0x03) {
      begin(Phase::Protect, t.request);
    } else if (now == Phase::Protect && t.opcode == 0x03) {
      begin(Phase::After, t.request);
    }
  }
  phases.back().last = lines.size();
  if (phases.size() != 7) return {};
  return phases;
}

}  // namespace fault_matrix
