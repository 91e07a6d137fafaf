// libFuzzer target: the single instance's message (HandOverMessage) as the running app reads
// it from whoever connects. The input's first byte sets the size of the pieces the rest arrives
// in. Besides reading without a fault: read in pieces, a message comes out as read whole, never
// past its end, and the texts of a complete one read back the same from their encoding, which
// announces the receipt.
#include "platform/hand_over_message.h"

#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const qsizetype piece = 1 + data[0];
    const QByteArrayView received(data + 1, qsizetype(size - 1));

    HandOverMessage whole;
    const qsizetype used = whole.read(received);
    HandOverMessage inPieces;
    qsizetype usedInPieces = 0;
    while (inPieces.wanted() > 0 && usedInPieces < received.size()) {
        const QByteArrayView next = received.sliced(usedInPieces);
        usedInPieces += inPieces.read(next.first(std::min(piece, next.size())));
    }
    require(used == usedInPieces);
    require(whole.state() == inPieces.state());
    require(whole.texts() == inPieces.texts());
    require(whole.wanted() == 0 || used == received.size());

    if (whole.state() == HandOverMessage::State::complete) {
        const QByteArray encoded = HandOverMessage::encode(whole.texts());
        HandOverMessage again;
        require(again.read(encoded) == encoded.size());
        require(again.state() == HandOverMessage::State::complete);
        require(again.texts() == whole.texts());
        require(again.sendsReceipt());
    }
    return 0;
}
