// The K-10 colorimeter driver: identification, correction matrices and readings.
#include "meters/k10/kclmtr.h"

#include <algorithm>

#include "meters/k10/k10_encoding.h"
#include "platform/device_text.h"

namespace tintra {
namespace {

Bytes commandBytes(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

std::span<const std::uint8_t, 3> threeBytesAt(const Bytes& bytes, std::size_t offset) {
  return std::span<const std::uint8_t, 3>(bytes.data() + offset, 3);
}

bool hasModelPrefix(const std::string& model) {
  return std::any_of(kK10ModelPrefixes.begin(), kK10ModelPrefixes.end(),
                     [&](std::string_view prefix) { return model.starts_with(prefix); });
}

}  // namespace

KClmtr::KClmtr(SerialPortOpener& ports, EventLoop& loop) : ports_(ports), loop_(loop) {
  calFileNames[0] = kFactoryCalFile;
}

void KClmtr::setPort(const std::string& name) {
  port.portName = TrimBlanks(name);
}

bool KClmtr::connect() {
  portOpen = port.open(ports_);
  if (portOpen) port.configure();  // a port that refuses the settings may still talk
  if (!port.stateReadable()) {
    lastFailure = portOpen ? K10Failure::PortUnreadable : K10Failure::PortNotOpened;
    return false;
  }
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (identify()) {
      lastFailure = K10Failure::None;
      return true;
    }
  }
  lastFailure = errorFlags != 0 ? failureOfFlags() : K10Failure::NotAK10;
  closeLink();
  return false;
}

bool KClmtr::portIsOpen() {
  if (portOpen && !port.stateReadable()) closeLink();
  return port.stateReadable();
}

std::vector<std::string> KClmtr::readCalFileNames() const {
  std::vector<std::string> entries;
  for (int i = 0; i < kK10ListedCalFiles; ++i)
    entries.push_back(std::to_string(i) + " : " + calFileNames[static_cast<std::size_t>(i)]);
  return entries;
}

KClmtr::Exchange KClmtr::sendMessage(const Bytes& command, int replyLength, int waitFactor) {
  if (!port.stateReadable()) {
    errorFlags |= kK10PortStateUnreadable;
    return {errorFlags, {}};
  }
  port.readAvailable();  // whatever a late earlier reply left behind
  Bytes out = command;
  out.push_back(kK10CommandEnd);
  port.write(out);

  Bytes reply;
  for (int poll = 0; poll < kK10PollsPerWaitFactor * waitFactor; ++poll) {
    loop_.sleep(kK10PollInterval);
    const Bytes arrived = port.readAvailable();
    reply.insert(reply.end(), arrived.begin(), arrived.end());
    if (static_cast<int>(reply.size()) >= replyLength) return {errorFlags, reply};
  }
  errorFlags |= kK10ReplyTimedOut;
  return {errorFlags, reply};
}

KClmtr::Exchange KClmtr::exchange(const K10Command& command) {
  return sendMessage(commandBytes(command.text), command.replyLength, command.waitFactor);
}

bool KClmtr::identify() {
  errorFlags = 0;
  Exchange reply = exchange(kK10Identify);
  bool identified = reply.errors == 0 && decodeIdentification(reply);
  if (identified && model.starts_with(kK10UnreadyModel)) {
    sendMessage(commandBytes(kK10Identify.text), kK10UnreadyReplyLength, kK10Identify.waitFactor);
    reply = exchange(kK10Identify);
    identified = reply.errors == 0 && decodeIdentification(reply);
  }
  if (identified && hasModelPrefix(model)) {
    const Exchange names = exchange(kK10ReadMatrixNames);
    if (names.errors == 0) {
      readMatrixNames(names.reply);
      selectCalFile(calFileID);
    }
    return true;
  }
  model.clear();
  serialNumber.clear();
  return false;
}

bool KClmtr::decodeIdentification(const Exchange& reply) {
  if (reply.reply.size() < static_cast<std::size_t>(kK10Identify.replyLength)) return false;
  model = DeviceText(reply.reply, kK10ModelOffset, kK10ModelLength);
  serialNumber = DeviceText(reply.reply, kK10SerialOffset, kK10SerialLength);
  return true;
}

void KClmtr::readMatrixNames(const Bytes& reply) {
  calFileNames[0] = kFactoryCalFile;
  for (int i = 1; i <= kK10StoredMatrices; ++i) {
    const std::size_t offset = kK10NamesOffset + kK10NameLength * static_cast<std::size_t>(i - 1);
    const bool blank = reply[offset + kK10BlankMarkerOffset] == kK10BlankMarker;
    calFileNames[static_cast<std::size_t>(i)] =
        blank ? std::string(kBlankCalFile) : DeviceText(reply, offset, kK10NameLength);
  }
}

void KClmtr::selectCalFile(int index) {
  if (index >= 0 && index < kK10StoredMatrices) selectedCalFileID = index;
  const std::string& name = calFileNames[static_cast<std::size_t>(selectedCalFileID)];
  if (selectedCalFileID == 0 || name == kBlankCalFile || name == kFactoryCalFile) {
    applyFactoryState();
    return;
  }
  const Exchange start = exchange(kK10StartMatrixRead);
  if (start.errors != 0 || start.reply != commandBytes(kK10StartMatrixRead.text)) return;
  const Exchange record = sendMessage(Bytes{static_cast<std::uint8_t>(selectedCalFileID)},
                                      kK10MatrixRecordLength, kK10MatrixRecordWaitFactor);
  if (record.errors == 0) applyMatrixRecord(record.reply);
}

void KClmtr::applyFactoryState() {
  calFileID = 0;
  calFileName = kFactoryCalFile;
  calMatrix = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
}

void KClmtr::applyMatrixRecord(const Bytes& record) {
  calFileID = selectedCalFileID;
  calFileName = calFileNames[static_cast<std::size_t>(selectedCalFileID)];
  const bool doubleLayout = record[kK10LayoutMarkerOffset] == kK10DoubleLayoutMarker;
  for (std::size_t i = 0; i < 9; ++i) {
    double& element = calMatrix[i / 3][i % 3];
    element = doubleLayout
                  ? DecodeTruncatedDouble(std::span<const std::uint8_t, 8>(
                        record.data() + kK10DoubleMatrixOffset + 8 * i, 8))
                  : DecodeCalibrationValue(threeBytesAt(record, kK10PackedMatrixOffset + 3 * i));
  }
}

K10Measurement KClmtr::readMeasurement() {
  // The first reply may describe light from before the request; the second is the reading.
  if (exchange(kK10Measure).errors != 0) {
    lastFailure = failureOfFlags();
    return K10Measurement{};
  }
  const Exchange reply = exchange(kK10Measure);
  if (reply.errors != 0) {
    lastFailure = failureOfFlags();
    K10Measurement zero = K10Colorimetry(0.0, 0.0, 0.0);
    zero.errorFlags |= errorFlags;
    return zero;
  }
  // Line noise of the right length would decode to any values at all: a measurement echoes its
  // command first. Such a reply counts like a failed exchange but does not stick.
  if (!std::equal(kK10Measure.text.begin(), kK10Measure.text.end(), reply.reply.begin())) {
    lastFailure = K10Failure::NotAMeasurement;
    errorFlags = 0;
    return K10Measurement{};
  }
  lastFailure = K10Failure::None;
  return decodeMeasurement(reply.reply);
}

K10Failure KClmtr::failureOfFlags() const {
  if (errorFlags & kK10PortStateUnreadable) return K10Failure::PortUnreadable;
  return K10Failure::NoReply;
}

K10Measurement KClmtr::decodeMeasurement(const Bytes& reply) {
  Vector3 uncorrected{};
  for (std::size_t i = 0; i < 3; ++i)
    uncorrected[i] = DecodeMeasurementValue(threeBytesAt(reply, kK10TristimulusOffset + 3 * i));
  errorFlags |= StatusCharacterFlag(reply[kK10StatusOffset]);

  const Vector3 xyz = calFileID != 0 ? Multiply(calMatrix, uncorrected) : uncorrected;
  K10Measurement m = K10Colorimetry(xyz[0], xyz[1], xyz[2]);
  m.uncorrectedX = uncorrected[0];
  m.uncorrectedY = uncorrected[1];
  m.uncorrectedZ = uncorrected[2];
  m.rangeNumbers = DecodeRangeByte(reply[kK10RangeByteOffset]);
  m.sampleCount = 1;
  m.errorFlags |= errorFlags;
  errorFlags = 0;
  return m;
}

void KClmtr::closeLink() {
  // Closed even when the line is gone, so the port can be opened again once it is back.
  port.close();
  std::fill(calFileNames.begin() + 1, calFileNames.end(), std::string());
  portOpen = false;
  calFileName.clear();
  calFileID = 0;
  serialNumber.clear();
  if (!model.ends_with(kClosedSuffix)) model += kClosedSuffix;
  selectedCalFileID = 0;
  errorFlags = 0;
  calMatrix = {};
}

}  // namespace tintra
