// SPDX-License-Identifier: GPL-3.0-or-later
// The --source grammar, read in one place for the command line and the card.
#include <gtest/gtest.h>

#include <string>

#include "platform/machine/Options.h"
#include "platform/sound/SourceChoice.h"

namespace {

using SoundCard::ParseSource;
using Kind = SoundCard::SourceChoice::Kind;

// Runs tables of source texts through ParseSource and compares the parsed fields with the expected
// ones. Texts that must fail have to leave a reason in the string passed to ParseSource, and also
// an error from Options::Parse when given as --source. Every row sets a trace with its text, so a
// failure names the input that caused it.
TEST(SourceChoiceTest, ReadsEveryKindWithItsNameOrSeed) {
    struct Case {
        const char* text;
        Kind kind;
        const char* name;
        std::uint64_t seed;
    };
    // Only the first colon splits kind from name, so "live:hw:1,0" gives "hw:1,0" and a drive
    // letter survives in "C:/a:b.wav". A bare "sim" gets seed 1, while "sim:0" keeps an explicit
    // 0.
    for (const Case& c :
         {Case{"live", Kind::Live, "", 1}, Case{"live:Monitor of Null Output", Kind::Live, "Monitor of Null Output", 1},
          Case{"live:hw:1,0", Kind::Live, "hw:1,0", 1}, Case{"wav:rx.wav", Kind::Wav, "rx.wav", 1},
          Case{"wav:C:/a:b.wav", Kind::Wav, "C:/a:b.wav", 1}, Case{"sim", Kind::Sim, "", 1},
          Case{"sim:0", Kind::Sim, "", 0}, Case{"sim:18446744073709551615", Kind::Sim, "", UINT64_MAX},
          Case{"silence", Kind::Silence, "", 1}, Case{"none", Kind::None, "", 1}}) {
        SCOPED_TRACE(c.text);
        const auto choice = ParseSource(c.text);
        // Ends the test here, because the lines below dereference the optional.
        ASSERT_TRUE(choice.has_value());
        EXPECT_EQ(choice->kind, c.kind);
        EXPECT_EQ(choice->name, c.name);
        // The seed counts for Sim alone; the 1 in the other rows is filler and goes unchecked.
        if (c.kind == Kind::Sim) {
            EXPECT_EQ(choice->seed, c.seed);
        }
    }
}

TEST(SourceChoiceTest, MalformedTextsAreRefusedAlikeByTheCommandLineWithAReason) {
    struct Case {
        const char* text;
        const char* why;  // a word of the reason
    };
    // The seed must be plain digits to the end: a sign, a space or a trailing letter is refused.
    // 18446744073709551616 is one past UINT64_MAX and must fail rather than wrap to 0.
    for (const Case& c :
         {Case{"", "expected"}, Case{"SIM", "expected"}, Case{"mic", "expected"}, Case{"none:1", "expected"},
          Case{"silence:", "expected"}, Case{"livex", "expected"}, Case{"live:", "device"}, Case{"wav:", "file"},
          Case{"sim:", "seed"}, Case{"sim:abc", "seed"}, Case{"sim:-3", "seed"}, Case{"sim:+3", "seed"},
          Case{"sim:1x", "seed"}, Case{"sim: 1", "seed"}, Case{"sim:18446744073709551616", "seed"}}) {
        SCOPED_TRACE(c.text);
        std::string why;
        EXPECT_FALSE(ParseSource(c.text, &why).has_value());
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        EXPECT_NE(Options::Parse({"--source", c.text}).error, "") << "the command line reads the same grammar";
    }
}

TEST(SourceChoiceTest, StreamsTakeAHostPortRateAndFormat) {
    using SoundCard::PcmFormat;
    struct Case {
        const char* text;
        Kind kind;
        const char* name;
        std::uint16_t port;
        int rate_hz;
        PcmFormat format;
    };
    for (const Case& c : {Case{"udp:7355", Kind::Udp, "127.0.0.1", 7355, 48000, PcmFormat::S16le},
                          Case{"udp:7355:24000", Kind::Udp, "127.0.0.1", 7355, 24000, PcmFormat::S16le},
                          Case{"udp:0.0.0.0:7355", Kind::Udp, "0.0.0.0", 7355, 48000, PcmFormat::S16le},
                          Case{"udp:sdr.local:65535:96000", Kind::Udp, "sdr.local", 65535, 96000, PcmFormat::S16le},
                          Case{"udp:[::1]:7355:11025", Kind::Udp, "::1", 7355, 11025, PcmFormat::S16le},
                          Case{"pcm:-", Kind::Pcm, "-", 0, 48000, PcmFormat::S16le},
                          Case{"pcm:-:8000:u8", Kind::Pcm, "-", 0, 8000, PcmFormat::U8},
                          Case{"pcm:rx.raw:12000", Kind::Pcm, "rx.raw", 0, 12000, PcmFormat::S16le},
                          Case{"pcm:C:/a:b.f32:44100:f32le", Kind::Pcm, "C:/a:b.f32", 0, 44100, PcmFormat::F32le},
                          Case{"pcm:a:b", Kind::Pcm, "a:b", 0, 48000, PcmFormat::S16le}}) {
        SCOPED_TRACE(c.text);
        const auto choice = ParseSource(c.text);
        ASSERT_TRUE(choice.has_value());
        EXPECT_EQ(choice->kind, c.kind);
        EXPECT_EQ(choice->name, c.name);
        if (c.kind == Kind::Udp) {
            EXPECT_EQ(choice->port, c.port);
        }
        EXPECT_EQ(choice->rate_hz, c.rate_hz);
        EXPECT_EQ(choice->format, c.format);
    }
    // Ports 0 and 65536 lie just outside the accepted range, and rates of 999 and 384001 are
    // refused too. A format needs a rate before it, so "pcm:-:u8" fails although "pcm:-:8000:u8"
    // parses.
    for (const char* bad :
         {"udp:", "udp:0", "udp:65536", "udp:7355:999", "udp:7355:384001", "udp:h:1:2:3", "udp:[::1]7355", "udp::7355",
          "udp:7355:x", "pcm:", "pcm::48000", "pcm:-:48000:s24le", "pcm:-:u8", "pcm:-:100:u8"}) {
        SCOPED_TRACE(bad);
        std::string why;
        EXPECT_FALSE(ParseSource(bad, &why).has_value());
        EXPECT_FALSE(why.empty());
        EXPECT_NE(Options::Parse({"--source", bad}).error, "");
    }
}

}  // namespace
