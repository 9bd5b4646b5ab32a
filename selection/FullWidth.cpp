/*
 * Turns UTF-8 text into a folded full-width form, so that names written in half or full width can
 * be compared as equal. FullWidthFolded takes one code point at a time from Next, tries to join it
 * to the character before it, widens it when it does not join, and writes finished characters back
 * as UTF-8 through Append. The voiced marks force one character of delay, because a kana is final
 * only when its successor is known.
 */
#include "selection/FullWidth.h"

namespace kerna {
namespace {

constexpr char32_t kHalfKanaFirst = 0xFF61;
constexpr char32_t kHalfKanaLast = 0xFF9F;
constexpr char32_t kHalfVoiced = 0xFF9E;
constexpr char32_t kHalfSemiVoiced = 0xFF9F;

// Full-width forms of U+FF61 to U+FF9F, in order.
constexpr char16_t kFullKana[] = {
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9,
    0x30E3, 0x30E5, 0x30E7, 0x30C3, 0x30FC, 0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB,
    0x30AD, 0x30AF, 0x30B1, 0x30B3, 0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD, 0x30BF, 0x30C1,
    0x30C4, 0x30C6, 0x30C8, 0x30CA, 0x30CB, 0x30CC, 0x30CD, 0x30CE, 0x30CF, 0x30D2, 0x30D5,
    0x30D8, 0x30DB, 0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2, 0x30E4, 0x30E6, 0x30E8, 0x30E9,
    0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF, 0x30F3, 0x309B, 0x309C};
// Widened indexes the table by distance from U+FF61, so it needs exactly 63 entries; a missing one
// would shift the kana after it or read past the end.
static_assert(sizeof kFullKana / sizeof kFullKana[0] == kHalfKanaLast - kHalfKanaFirst + 1);

// Decodes one code point at pos (a broken byte stands for itself) and moves pos past it.
char32_t Next(const std::string& s, size_t& pos) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(pos);
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    // pos + extra is the index of the sequence's last byte. A truncated sequence gives up its lead
    // byte alone, so the bytes after it are decoded on their own.
    if (extra > 0 && pos + extra >= s.size()) {
        ++pos;
        return lead;
    }
    // The mask keeps the payload bits of the lead: 0x1F, 0x0F or 0x07 for one, two or three
    // further bytes. For E3 82 AB the lead gives 3, then 0xC2, then 0x30AB.
    char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) {
            ++pos;
            return lead;
        }
        cp = (cp << 6) | (byte(pos + i) & 0x3F);
    }
    pos += extra + 1;
    return cp;
}

void Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool TakesVoicedMark(char32_t kana) {
    return (kana >= 0x30AB && kana <= 0x30C8 && kana != 0x30C3) ||  // カ..ト without ッ
           (kana >= 0x30CF && kana <= 0x30DB && (kana - 0x30CF) % 3 == 0) ||  // ハヒフヘホ
           kana == 0x30A6;                                                    // ウ
}

bool TakesSemiVoicedMark(char32_t kana) {
    // From U+30CF the row runs in threes (plain, voiced, semi-voiced), so a remainder of 0 picks
    // the plain kana, and Joined reaches the semi-voiced form with + 2.
    return kana >= 0x30CF && kana <= 0x30DB && (kana - 0x30CF) % 3 == 0;
}

// The voiced form of a full-width kana, or 0 when the mark does not join it.
char32_t Joined(char32_t kana, char32_t mark) {
    // The voiced form directly follows its kana, as U+30AB gives U+30AC. U+30A6 is the exception,
    // since its voiced form lies apart at U+30F4.
    if (mark == kHalfVoiced && TakesVoicedMark(kana)) return kana == 0x30A6 ? 0x30F4 : kana + 1;
    if (mark == kHalfSemiVoiced && TakesSemiVoicedMark(kana)) return kana + 2;
    return 0;
}

char32_t Widened(char32_t cp) {
    if (cp == 0x20) return 0x3000;
    // Lower-case ASCII needs this step before the last test: 'a' (0x61) becomes U+FF41 here and
    // then U+FF21 below. The largest result, U+FF5E, stays below the katakana range.
    if (cp > 0x20 && cp < 0x7F) cp += 0xFEE0;
    if (cp >= kHalfKanaFirst && cp <= kHalfKanaLast) return kFullKana[cp - kHalfKanaFirst];
    if (cp >= 0xFF41 && cp <= 0xFF5A) return cp - 0x20;  // ａ..ｚ to Ａ..Ｚ
    return cp;
}

}  // namespace

std::string FullWidthFolded(const std::string& utf8) {
    std::string out;
    // The largest growth is an ASCII byte becoming a three-byte character, so this size suffices
    // without reallocation.
    out.reserve(utf8.size() * 3);
    // The last character stays open until the next shows whether a voiced mark joins it.
    char32_t pending = 0;
    bool hasPending = false;
    for (size_t pos = 0; pos < utf8.size();) {
        const char32_t half = Next(utf8, pos);
        // The raw code point is compared, before widening, because Joined knows the marks by their
        // half-width codes.
        const char32_t joined = hasPending ? Joined(pending, half) : 0;
        if (joined != 0) {
            pending = joined;
            continue;
        }
        if (hasPending) Append(out, pending);
        pending = Widened(half);
        hasPending = true;
    }
    // Writes the character still held back at the end; empty input never set the flag and gives an
    // empty result.
    if (hasPending) Append(out, pending);
    return out;
}

}  // namespace kerna
