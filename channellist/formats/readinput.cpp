/*
 * Reads one input into a channel list. The head is read first and its format guessed; the reader
 * is then chosen by the format the request names, checked against the guess, or else by the guess
 * alone. The Viewer's export is streamed to the request's callback, while other formats are
 * gathered in memory up to a limit, checked to be text and passed to their table row's reader. The
 * result tells a refusal, with its sentence, from a reader's failure, with its error. Refusals up
 * to the choice of reader leave the list as it was; later failures leave it empty.
 */
#include "channellist/formats/readinput.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

// The first bytes of the file, up to what the guess looks at; `whole` when
// the file ended there.
bool ReadHead(cByteSource& source, std::string& head, bool& whole)
{
    head.assign(kFormatGuessHeadBytes, '\0');
    std::size_t filled = 0;
    whole = false;
    // A source may hand over fewer bytes than asked, so reading goes on until the head is full or
    // a read gives 0 bytes. A file exactly as long as the head leaves `whole` false, since its end
    // was not seen; the later read of the rest then finds nothing more.
    while (filled < head.size()) {
        std::size_t got = 0;
        if (!source.Read(&head[filled], head.size() - filled, got)) {
            return false;
        }
        if (got == 0) {
            whole = true;
            break;
        }
        filled += got;
    }
    head.resize(filled);
    return true;
}

// The head again, then the rest of the source: the Viewer's export is read
// from its first byte as it comes.
class cHeadThenRest : public cByteSource {
public:
    // Both arguments are held by reference and must outlive this object.
    cHeadThenRest(const std::string& head_, cByteSource& rest_) : head(head_), rest(rest_) {}

    bool Read(char* buffer, std::size_t capacity, std::size_t& got) override
    {
        // A read never spans the seam: with 10 bytes of head and a capacity of 8, the calls give
        // 8, then 2, and the third goes to the source. Callers must accept short reads.
        if (position < head.size()) {
            got = std::min(capacity, head.size() - position);
            std::memcpy(buffer, head.data() + position, got);
            position += got;
            return true;
        }
        return rest.Read(buffer, capacity, got);
    }
    std::string FailureText() const override { return rest.FailureText(); }

private:
    const std::string& head;
    cByteSource& rest;
    std::size_t position = 0;
};

std::string NotTextDetail(const std::string& bytes, std::size_t at)
{
    static const char digits[] = "0123456789ABCDEF";
    // Through unsigned char, as a byte above 0x7F could be negative as a plain char and would then
    // index outside `digits`. `at` must lie within `bytes`; it is reported counted from 0.
    const auto byte = static_cast<unsigned char>(bytes[at]);
    return "byte " + std::to_string(at) + " is 0x" + digits[byte >> 4] + digits[byte & 15];
}

// What the option that named a format says it reads.
std::string NamedFormatReads(const sInputFormat* row)
{
    // A null row stands for the Viewer's export, which has no row in the table of input formats.
    return row != nullptr ? row->optionReads : FormatWhat(kViewerExportFormat);
}

// How to read a file of the format the head showed, for a refusal of
// another format named.
std::string HowToRead(const sInputRequest& request, const std::string& format)
{
    const bool viewer = format == kViewerExportFormat;
    const sInputFormat* row = viewer ? nullptr : FindInputFormat(format);
    // The export is readable when the request brings a callback for it, the other formats when
    // they have a row.
    if (viewer ? !request.readViewerExport : row == nullptr) {
        return request.program + " does not read it";
    }
    // A row may have no option of its own; the advice then names just the option that takes a
    // format by name.
    const char* const option = viewer ? kViewerExportOption : row->option;
    return "read it with " + (option != nullptr ? std::string(option) + " or " : std::string()) +
           request.anyFormatOption;
}

// Why a file is not read as the format the user named; none when it may be.
std::optional<std::string> NamedFormatRefusal(const sInputRequest& request, const sFormatGuess& guess,
                                              const std::string& head, const sInputFormat* row)
{
    const std::string reads = request.namedBy + " reads " + NamedFormatReads(row);
    if (!guess.text) {
        // The guess can call a file not text although no offending byte is found in the head; the
        // detail is then left out.
        const std::optional<std::size_t> at = NotTextAt(head);
        const std::string detail = at ? " (" + NotTextDetail(head, *at) + ")" : std::string();
        if (row != nullptr) {
            return request.name + " is not a text file" + detail + ": " + reads + ", UTF-8 text.";
        }
        const bool named = guess.what != "a file that is not text";
        return request.name + (named ? " is " + guess.what + ", not text" : std::string(" is not a text file")) +
               detail + ": " + reads + ".";
    }
    if (guess.format.empty()) {
        // An empty file; any other text is the reader's to judge, line by line.
        return guess.what == "an empty file"
                   ? std::optional<std::string>(request.name + " is an empty file: " + reads + ".")
                   : std::nullopt;
    }
    const sInputFormat* shown = FindInputFormat(guess.format);
    // Readers are compared, not format names, so a file guessed as one format passes under the
    // name of another that shares its read function.
    const bool sameReader =
        row != nullptr ? shown != nullptr && shown->read == row->read : guess.format == kViewerExportFormat;
    if (sameReader) {
        return std::nullopt;
    }
    return request.name + " is " + guess.what + ", not " + NamedFormatReads(row) + ", which " + request.namedBy +
           " reads: " + HowToRead(request, guess.format) + ".";
}

// Why a file is not read by its content; none when the format it shows is read.
std::optional<std::string> ContentRefusal(const sInputRequest& request, const sFormatGuess& guess)
{
    if (guess.format.empty()) {
        return request.name + " is not a file of any format " + request.program + " reads (it is " + guess.what +
               "); it reads " + InputFormatNames() + ".";
    }
    const bool read = guess.format == kViewerExportFormat ? static_cast<bool>(request.readViewerExport)
                                                          : FindInputFormat(guess.format) != nullptr;
    if (!read) {
        return request.name + " is " + guess.what + ", which " + request.program + " does not read.";
    }
    return std::nullopt;
}

// Takes the result by value so that what was already learnt, such as the guess, reaches the caller
// along with the refusal.
sInputResult Refused(sInputResult result, std::string refusal)
{
    result.outcome = eInputOutcome::Refused;
    result.refusal = std::move(refusal);
    return result;
}

} // namespace

sInputResult ReadInput(cByteSource& source, const sInputRequest& request, cChannelList& scan)
{
    sInputResult result;
    std::string head;
    bool whole = false;
    if (!ReadHead(source, head, whole)) {
        return Refused(std::move(result), request.name + " cannot be read: " + source.FailureText() + ".");
    }
    result.guess = GuessFormat(head, whole);
    const bool named = !request.format.empty();
    const bool viewer = (named ? request.format : result.guess.format) == kViewerExportFormat;
    const sInputFormat* row = nullptr;
    if (named) {
        row = viewer ? nullptr : FindInputFormat(request.format);
        if (viewer ? !request.readViewerExport : row == nullptr) {
            const std::string what = FormatWhat(request.format);
            return Refused(std::move(result), request.namedBy + ": " + request.program + " does not read " +
                                                  (what.empty() ? request.format : what) + ".");
        }
        // A named format is still held against the guess, so that a file of another known format
        // is refused with a hint on how to read it rather than failing at some line.
        if (std::optional<std::string> refusal = NamedFormatRefusal(request, result.guess, head, row)) {
            return Refused(std::move(result), std::move(*refusal));
        }
    } else {
        if (std::optional<std::string> refusal = ContentRefusal(request, result.guess)) {
            return Refused(std::move(result), std::move(*refusal));
        }
        row = viewer ? nullptr : FindInputFormat(result.guess.format);
    }
    // `row` is not null here unless `viewer` is set: both branches above have refused a format
    // without a row.
    result.format = viewer ? kViewerExportFormat : row->name;
    result.row = row;
    // From here on the caller's former list is gone, whatever the outcome.
    scan.Clear();
    if (viewer) {
        // The export bypasses the size limit and the text check below, and its reader gets the
        // head's bytes again because the source has already given them out.
        cHeadThenRest file(head, source);
        const bool read = request.readViewerExport(file, scan, result.error);
        if (!read) {
            scan.Clear();
        }
        result.outcome = read ? eInputOutcome::Read : eInputOutcome::ReaderFailed;
        return result;
    }
    std::string rest;
    // The head counts towards the limit, so the rest may fill just what remains of it. When the
    // head held the whole file, the source is not read again.
    const eReadAllResult got =
        whole ? eReadAllResult::kDone : ReadAllBounded(source, kMaxInputFileBytes - head.size(), rest);
    if (got == eReadAllResult::kTooLong) {
        return Refused(std::move(result),
                       request.name + " is longer than " + std::to_string(kMaxInputFileBytes >> 20) + " MiB.");
    }
    if (got == eReadAllResult::kFailed) {
        return Refused(std::move(result), request.name + " cannot be read: " + source.FailureText() + ".");
    }
    result.bytes = std::move(head);
    result.bytes += rest;
    // The guess saw the head alone, so the text check is repeated over all the bytes; the position
    // reported counts from the file's start.
    if (const std::optional<std::size_t> at = NotTextAt(result.bytes)) {
        const std::string notText = request.name + " is not a text file (" + NotTextDetail(result.bytes, *at) + ")";
        // Built before `result` is moved below, since the sentence draws on its guess.
        std::string refusal = named ? notText + ": " + request.namedBy + " reads " + row->optionReads + ", UTF-8 text."
                                    : notText + ", though it begins as " + result.guess.what + " does.";
        return Refused(std::move(result), std::move(refusal));
    }
    const bool read = row->read(result.bytes, request.options, scan, result.warnings, result.error);
    // A reader may stop halfway with networks already added; clearing keeps a partial list from
    // the caller, while the warnings and the error stay in the result.
    if (!read) {
        scan.Clear();
    }
    result.outcome = read ? eInputOutcome::Read : eInputOutcome::ReaderFailed;
    return result;
}
