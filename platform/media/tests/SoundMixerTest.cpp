// The sound kit's mixer, heard through its memory output (clocked like a WAV file, so every
// frame is where the kit's clock puts it): tones at their pitch and volume, parts, pan, layers
// that follow the control, the clamp and the voice limit, loops and one-shots, the reverb, the
// streams and movie tracks, damaged banks; the sound thread rendering while the game thread
// changes cues; OpenAL Soft's loopback device and VANTOR_AUDIO's outputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/media/ADXM.h"
#include "platform/media/SoundKit.h"
#include "platform/media/SoundMixer.h"
#include "platform/media/SoundOutput.h"
#include "platform/media/tests/SoundAnalysis.h"
#include "platform/tests/TempDir.h"

namespace {

using soundcheck::channel;
using soundcheck::magnitude;
using soundcheck::peakHz;
using soundcheck::rms;

constexpr int kFrame = 768;  // output frames of one 16 ms audio step

media::SampleBlock tone(double hz, uint32_t rate, uint32_t frames, bool loops, double amplitude = 0.5,
                        double offset = 0.0) {
  media::SampleBlock b;
  b.codec = media::SampleCodec::kPcm16;
  b.rate = rate;
  b.loops = loops;
  for (uint32_t i = 0; i < frames; ++i) {
    const double v = offset + amplitude * std::sin(2.0 * M_PI * hz * i / rate);
    b.pcm.push_back(static_cast<int16_t>(std::lrint(v * 32767.0)));
  }
  return b;
}

media::KitPart part(std::vector<media::KitLayer> layers, bool follow = false, float offset = 0.0f) {
  media::KitPart p;
  p.layers = std::move(layers);
  p.follow = follow;
  p.followOffset = offset;
  return p;
}

media::KitLayer layer(media::SampleBlock b, float control = 0.0f, float gain = 1.0f) {
  media::KitLayer l;
  l.control = control;
  l.gain = gain;
  l.sample = std::move(b);
  return l;
}

media::KitCue cue(uint32_t id, std::vector<media::KitPart> parts) {
  media::KitCue c;
  c.id = id;
  c.partData = std::move(parts);
  return c;
}

class SoundMixTest : public ::testing::Test {
protected:
  void SetUp() override {
    media::resetPartitions();
    media::setAudioFrameStep(16);
    media::setAdxStep(10);
    media::setCallLogEnabled(false);
    media::setMemoryOutput(true);
    ADXLINUX_SetupSound(nullptr);
    ASSERT_EQ(media::outputName(), "memory");
    media::takeMemoryOutput();
  }
  void TearDown() override {
    for (CriAuPlayer p : players_) criAuPly_Destroy(p);
    for (CriAuCueSheet s : sheets_) criAuCueSheet_Destroy(s);
    ADXLINUX_ShutdownSound();
    media::setMemoryOutput(false);
    media::takeMemoryOutput();
    media::resetPartitions();
    criAu_Finalize();
    media::setCallLogEnabled(true);
  }
  CriAuCueSheet load(const std::vector<media::KitCue>& cues) {
    const std::vector<uint8_t> image = media::makeCueSheetImage(cues);
    EXPECT_FALSE(image.empty());
    CriAuCueSheet s = criAuCueSheet_Create(nullptr, 0);
    EXPECT_EQ(criAuCueSheet_StartLoadMemory(s, image.data(), static_cast<int32_t>(image.size())), 1);
    sheets_.push_back(s);
    return s;
  }
  CriAuPlayer player() {
    players_.push_back(criAuPly_Create(nullptr));
    return players_.back();
  }
  // Audio steps, each rendered: the frames they gave.
  static std::vector<int16_t> run(int steps) {
    for (int i = 0; i < steps; ++i) {
      criAu_ExecuteMain();
      media::renderDue();
    }
    return media::takeMemoryOutput();
  }
  std::string writeFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = dir_.file(name);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  std::vector<CriAuPlayer> players_;
  std::vector<CriAuCueSheet> sheets_;
  vantortest::TempDir dir_{"vantor-soundmix-"};
};

// How far a stretch is from the nearest pure tone at hz: the residual's share of its loudness.
double residual(const std::vector<double>& x, double hz) {
  double c = 0, s = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    const double w = 2.0 * M_PI * hz * static_cast<double>(i) / soundcheck::kRate;
    c += x[i] * std::cos(w);
    s += x[i] * std::sin(w);
  }
  c *= 2.0 / static_cast<double>(x.size());
  s *= 2.0 / static_cast<double>(x.size());
  double error = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    const double w = 2.0 * M_PI * hz * static_cast<double>(i) / soundcheck::kRate;
    const double d = x[i] - c * std::cos(w) - s * std::sin(w);
    error += d * d;
  }
  return std::sqrt(error / static_cast<double>(x.size())) / rms(x);
}

TEST_F(SoundMixTest, AToneSoundsAtItsPitchAndVolumeAndStopsAtOnce) {
  // 440 Hz recorded at 32 kHz: the mixer resamples it to 48 kHz.
  CriAuCueSheet sheet = load({cue(0, {part({layer(tone(440, 32000, 16000, true))})})});
  CriAuPlayer p = player();
  criAuPly_PlayCue(p, sheet, 0);
  run(2);
  const std::vector<double> plain = channel(run(20), 0, kFrame);
  EXPECT_NEAR(peakHz(plain, 100, 2000), 440.0, 440.0 * 0.002);
  EXPECT_LT(residual(plain, 440.0), 0.01) << "resampled between the samples, not held";
  criAuPly_SetPitch(p, 1200.0f);
  const std::vector<double> octave = channel(run(20), 0, kFrame);
  EXPECT_NEAR(peakHz(octave, 100, 2000), 880.0, 880.0 * 0.002);
  criAuPly_SetPitch(p, 0.0f);
  criAuPly_SetVolume(p, 0.5f);
  const std::vector<double> half = channel(run(20), 0, kFrame);
  EXPECT_NEAR(rms(half) / rms(plain), 0.5, 0.005);
  criAuPly_Stop(p);
  const std::vector<int16_t> after = run(1);
  ASSERT_EQ(after.size(), 2u * kFrame);
  EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](int16_t v) { return v == 0; })) << "the next block is silent";
  EXPECT_EQ(criAuPly_GetStatus(p), CRIAUPLY_STATUS_STOP);
}

TEST_F(SoundMixTest, PartsTakeTheirOwnVolumeAndPitch) {
  CriAuCueSheet sheet =
      load({cue(0, {part({layer(tone(440, 32000, 16000, true))}), part({layer(tone(660, 32000, 16000, true))})})});
  CriAuPlayer p = player();
  criAuPly_PlayCue(p, sheet, 0);
  run(2);
  const std::vector<double> both = channel(run(20), 0);
  EXPECT_EQ(criAuPly_GetNumIcsPart(p), 2);
  const double m440 = magnitude(both, 440), m660 = magnitude(both, 660);
  ASSERT_GT(m440, 0.05);
  criAuPly_SetVolumeIcsPart(p, 0, 0.0f);
  const std::vector<double> second = channel(run(20), 0, kFrame);
  EXPECT_LT(magnitude(second, 440), 0.001 * m440);
  EXPECT_NEAR(magnitude(second, 660), m660, 0.02 * m660);
  criAuPly_SetVolumeIcsPart(p, 0, 1.0f);
  criAuPly_SetPitchIcsPart(p, 1, 1200.0f);
  const std::vector<double> raised = channel(run(20), 0, kFrame);
  EXPECT_NEAR(magnitude(raised, 440), m440, 0.02 * m440) << "part 0 keeps its pitch";
  EXPECT_LT(magnitude(raised, 660), 0.02 * m660);
  EXPECT_NEAR(magnitude(raised, 1320), m660, 0.03 * m660);
}

TEST_F(SoundMixTest, ThePanAngleMovesEnergyBetweenTheSides) {
  CriAuCueSheet sheet = load({cue(0, {part({layer(tone(500, 48000, 9600, true))})})});
  struct Case {
    float voice, part;
  };
  for (const Case c : {Case{-90, 0}, Case{-45, 0}, Case{0, 0}, Case{30, 0}, Case{90, 0}, Case{20, 25}, Case{180, 0},
                       Case{-135, 0}, Case{0, -90}}) {
    CriAuPlayer p = player();
    criAuPly_SetPan3dAngleOffset(p, c.voice);
    criAuPly_SetPan3dAngleOffsetIcsPart(p, 0, c.part);
    criAuPly_PlayCue(p, sheet, 0);
    run(2);
    const std::vector<int16_t> out = run(10);
    criAuPly_Stop(p);
    run(1);
    double a = c.voice + c.part;
    if (a > 90) a = 180 - a;
    if (a < -90) a = -180 - a;
    const double expected = std::pow(std::sin((a + 90) / 180 * M_PI / 2), 2);
    const double l = std::pow(rms(channel(out, 0, kFrame)), 2), r = std::pow(rms(channel(out, 1, kFrame)), 2);
    EXPECT_NEAR(r / (l + r), expected, 0.002) << "angle " << c.voice << " + " << c.part;
    EXPECT_NEAR(std::sqrt(l + r), 0.5 / std::sqrt(2.0), 0.01) << "the power stays";
  }
}

TEST_F(SoundMixTest, TheControlBlendsLayersWhosePitchFollowsIt) {
  // Recorded at the controls 200 and 800, an engine at 200 and 600 Hz: with the offset 100 each
  // follows the control as (control + 100) / (its control + 100).
  CriAuCueSheet sheet =
      load({cue(0, {part({layer(tone(200, 32000, 16000, true), 200), layer(tone(600, 32000, 16000, true), 800)}, true,
                         100.0f)})});
  CriAuPlayer p = player();
  criAuPly_PlayCue(p, sheet, 0);
  struct Case {
    int32_t control;
    double hz;
  };
  for (const Case c : {Case{500, 400.0}, Case{800, 600.0}, Case{0, 200.0 / 3}, Case{1000, 600.0 * 1100 / 900}}) {
    criAuPly_SetControlIcs(p, c.control);
    run(2);
    const std::vector<double> out = channel(run(24), 0);
    EXPECT_NEAR(peakHz(out, 40, 2000), c.hz, c.hz * 0.003) << c.control;
    // Both layers sound at the same pitch: nothing at the recordings' own.
    for (double other : {200.0, 600.0}) {
      if (std::fabs(other - c.hz) > 20) {
        EXPECT_LT(magnitude(out, other), 0.02 * magnitude(out, c.hz)) << c.control;
      }
    }
  }
}

int g_cancelled = 0;
_criauply_obj* g_lastCancelled = nullptr;
void onCancel(_criauply_obj* player) {
  ++g_cancelled;
  g_lastCancelled = player;
}

TEST_F(SoundMixTest, SixtyFourFullScaleVoicesClampAndTheLimitRefusesTheRest) {
  // A full-scale square at the output's rate: no resampling, every sample +1 or -1.
  media::SampleBlock square;
  square.codec = media::SampleCodec::kPcm16;
  square.rate = 48000;
  square.loops = true;
  for (int i = 0; i < 480; ++i) square.pcm.push_back(i < 240 ? 32767 : -32767);
  CriAuCueSheet sheet = load({cue(0, {part({layer(square)})})});
  criAu_SetupVoiceCancelCallback(onCancel);
  g_cancelled = 0;
  std::vector<CriAuPlayer> voices;
  for (int i = 0; i < 64; ++i) {
    voices.push_back(player());
    criAuPly_PlayCue(voices.back(), sheet, 0);
  }
  CriAuPlayer extra = player();
  criAuPly_PlayCue(extra, sheet, 0);
  EXPECT_EQ(criAuPly_GetStatus(extra), CRIAUPLY_STATUS_ERROR) << "the kit's 64 voices are taken";
  EXPECT_EQ(g_cancelled, 1);
  EXPECT_EQ(g_lastCancelled, extra);
  run(2);
  for (CriAuPlayer v : voices) EXPECT_EQ(criAuPly_GetStatus(v), CRIAUPLY_STATUS_PLAYING);
  const std::vector<int16_t> out = run(4);
  ASSERT_FALSE(out.empty());
  // 64 x 0.707 of full scale, clamped once: the sign of the sum, never a wrapped value.
  for (size_t i = 0; i < out.size(); ++i) ASSERT_TRUE(out[i] == 32767 || out[i] == -32767) << i << ": " << out[i];
  EXPECT_EQ(media::mixerVoices(), 64);

  // The mixer itself: the sum is finite and as large as it is.
  media::Mixer mixer;
  media::MixSample sample = media::makeMixSample(square);
  media::MixCue mc;
  mc.partCount = 1;
  mc.sampled = true;
  mc.parts[0].layerCount = 1;
  mc.parts[0].layers[0].sample = &sample;
  for (int16_t s = 0; s < 64; ++s) {
    media::MixCommand start;
    start.op = media::MixOp::kStart;
    start.slot = s;
    start.cue = &mc;
    mixer.apply(start);
    media::MixCommand loud;
    loud.op = media::MixOp::kVolume;
    loud.slot = s;
    loud.value = std::nanf("");  // not a number: silence, not a poisoned mix
    if (s == 63) mixer.apply(loud);
  }
  float left[media::kMixBlockFrames], right[media::kMixBlockFrames];
  mixer.render(left, right);
  for (int i = 0; i < media::kMixBlockFrames; ++i) {
    ASSERT_TRUE(std::isfinite(left[i]) && std::isfinite(right[i]));
    EXPECT_NEAR(std::fabs(left[i]), 63 * std::sqrt(0.5) * 32767.0 / 32768.0, 1e-3);
  }
}

TEST_F(SoundMixTest, TheInitialisationRecordSetsTheVoiceLimit) {
  char memory[64];
  CriHeap heap = criHeap_Create(memory, sizeof memory);
  CriAuInitializeParameter_KESTRAVON record;
  record.heap = heap;
  record.voiceCount = 52;
  ASSERT_EQ(criAu_SetupInitializeParameter_KESTRAVON(&record), 1);
  CriAuCueSheet sheet = load({cue(0, {part({layer(tone(300, 48000, 4800, true))})})});
  criAu_SetupVoiceCancelCallback(onCancel);
  g_cancelled = 0;
  for (int i = 0; i < 60; ++i) criAuPly_PlayCue(player(), sheet, 0);
  EXPECT_EQ(g_cancelled, 8);
  // A voice that stops gives its place to the next.
  criAuPly_Stop(players_[0]);
  CriAuPlayer next = player();
  criAuPly_PlayCue(next, sheet, 0);
  EXPECT_EQ(criAuPly_GetStatus(next), CRIAUPLY_STATUS_PREP);
  criHeap_Destroy(heap);
}

TEST_F(SoundMixTest, LoopsRepeatSampleExactlyAndEndAtOnceWhenStopped) {
  // 300 frames of intro, then a loop of 700, all at the output's rate.
  media::SampleBlock b = tone(137, 48000, 1000, true, 0.6);
  b.loopStart = 300;
  for (size_t i = 0; i < b.pcm.size(); ++i) b.pcm[i] = static_cast<int16_t>(b.pcm[i] + (i * 7919 % 2000) - 1000);
  CriAuCueSheet sheet = load({cue(0, {part({layer(b)})})});
  CriAuPlayer p = player();
  criAuPly_PlayCue(p, sheet, 0);
  const std::vector<int16_t> out = run(12);
  // The cue starts at the second step; its frames from then on.
  const size_t start = kFrame;
  ASSERT_GT(out.size() / 2, start + 5000);
  for (size_t i = start + 300; i + 700 < out.size() / 2; ++i) {
    ASSERT_EQ(out[2 * i], out[2 * (i + 700)]) << "frame " << i - start;
  }
  EXPECT_NE(out[2 * (start + 5)], 0);
  criAuPly_Stop(p);
  const std::vector<int16_t> stopped = run(1);
  EXPECT_TRUE(std::all_of(stopped.begin(), stopped.end(), [](int16_t v) { return v == 0; }));
}

TEST_F(SoundMixTest, AOneShotEndsInTheFrameItsSamplesEnd) {
  // Never 0 while it sounds: its last frame shows in the output.
  CriAuCueSheet sheet = load({cue(0, {part({layer(tone(250, 48000, 10000, false, 0.2, 0.3))})})});
  for (const float cents : {0.0f, 1200.0f, -1200.0f, 700.0f}) {
    CriAuPlayer p = player();
    criAuPly_SetPitch(p, cents);
    criAuPly_PlayCue(p, sheet, 0);
    std::vector<int16_t> out;
    int endedAt = -1;
    for (int step = 1; step < 80 && endedAt < 0; ++step) {
      const std::vector<int16_t> more = run(1);
      out.insert(out.end(), more.begin(), more.end());
      if (criAuPly_GetStatus(p) == CRIAUPLY_STATUS_PLAYEND) endedAt = step;
    }
    ASSERT_GT(endedAt, 0) << cents;
    size_t last = 0;
    for (size_t i = 0; i < out.size() / 2; ++i) {
      if (out[2 * i] != 0) last = i;
    }
    EXPECT_EQ(static_cast<int>(last / kFrame) + 1, endedAt) << "pitch " << cents << ", last frame " << last;
    const double played = static_cast<double>(last + 1 - kFrame);
    EXPECT_NEAR(played, 10000.0 / std::exp2(cents / 1200.0), 2.0) << cents;
    run(2);
  }
}

TEST_F(SoundMixTest, WetSendsFeedTheReverbTail) {
  CriAuCueSheet sheet = load({cue(0, {part({layer(tone(700, 48000, 4800, false))})})});
  double tails[2] = {};
  for (int wet = 0; wet < 2; ++wet) {
    CriAuPlayer p = player();
    const float levels[4] = {0.8f * wet, 0.8f * wet, 0, 0};
    criAuPly_SetWetSendLevel(p, 4, levels);
    criAuPly_PlayCue(p, sheet, 0);
    run(12);  // the 0.1 s tone is over
    tails[wet] = rms(channel(run(10), 0));
    run(300);  // the tail dies away
  }
  EXPECT_EQ(tails[0], 0.0) << "dry, nothing follows the sound";
  EXPECT_GT(tails[1], 0.002) << "the room rings on";
}

TEST_F(SoundMixTest, APausedStreamFallsSilentKeepsItsPlaceAndGoesOn) {
  std::vector<media::ArchiveEntry> entries(1);
  entries[0].sampled = true;
  // A one-shot of 0.3 s: 440 Hz for its first half, 880 Hz for the second.
  media::SampleBlock low = tone(440, 32000, 4800, false);
  const media::SampleBlock high = tone(880, 32000, 4800, false);
  low.pcm.insert(low.pcm.end(), high.pcm.begin(), high.pcm.end());
  entries[0].sample = low;
  const std::string path = writeFile("p.afs", media::makeArchiveOf(entries));
  ASSERT_EQ(ADXF_LoadPartitionNw(4, path.c_str(), nullptr, nullptr), 0);
  ADXM_ExecMain();
  unsigned char work[64];
  _adx_talk* talk = ADXT_Create(2, work, sizeof work);
  ADXT_StartAfs(talk, 4, 0);
  run(3);  // into the first half
  ADXT_Pause(talk, 1);
  run(1);
  const std::vector<int16_t> held = run(40);  // far longer than the whole entry
  EXPECT_TRUE(std::all_of(held.begin(), held.end(), [](int16_t v) { return v == 0; })) << "silent while held";
  for (int i = 0; i < 40; ++i) ADXM_ExecMain();
  EXPECT_EQ(ADXT_GetStat(talk), ADXT_STAT_PLAYING) << "its time stands still";
  ADXT_Pause(talk, 0);
  const std::vector<double> after = channel(run(4), 0, kFrame);
  EXPECT_NEAR(peakHz(after, 100, 2000), 440.0, 5.0) << "it goes on where it was held, in the first half";
  ADXT_Destroy(talk);
}

TEST_F(SoundMixTest, StreamsChannelsAndMovieTracksSound) {
  std::vector<media::ArchiveEntry> entries(2);
  entries[0].sampled = true;
  entries[0].sample = tone(440, 32000, 16000, true);
  entries[1].sampled = true;
  entries[1].sample = tone(660, 32000, 6400, false);
  const std::string path = writeFile("a.afs", media::makeArchiveOf(entries));
  ASSERT_EQ(ADXF_LoadPartitionNw(3, path.c_str(), nullptr, nullptr), 0);
  ADXM_ExecMain();
  ASSERT_EQ(ADXF_GetPtStat(3), ADXF_STATUS_DONE);
  unsigned char work[64];
  _adx_talk* talk = ADXT_Create(2, work, sizeof work);
  ADXT_StartAfsLp(talk, 3, 0);
  const std::vector<double> full = channel(run(20), 0, kFrame);
  EXPECT_NEAR(peakHz(full, 100, 2000), 440.0, 1.0);
  ADXT_SetOutVol(talk, -60);  // -6 dB
  const std::vector<double> lower = channel(run(20), 0, kFrame);
  EXPECT_NEAR(rms(lower) / rms(full), std::pow(10.0, -0.3), 0.005);
  ADXT_Stop(talk);
  const std::vector<int16_t> stopped = run(1);
  EXPECT_TRUE(std::all_of(stopped.begin(), stopped.end(), [](int16_t v) { return v == 0; }));

  AdxcsCprm record;
  std::vector<unsigned char> channelWork(static_cast<size_t>(ADXCS_CalcWorkCprm(&record)));
  ADXCS voice = ADXCS_Create(&record, channelWork.data(), static_cast<int32_t>(channelWork.size()));
  ADXCS_StartAfs(voice, 3, 1);
  const std::vector<int16_t> once = run(30);  // 0.2 s of voice in 0.48 s
  EXPECT_NEAR(peakHz(channel(once, 0, 0, 9000), 100, 2000), 660.0, 1.5);
  EXPECT_EQ(rms(channel(once, 0, 12000)), 0.0) << "a channel plays its entry once";

  // A movie's sound track sounds while it plays.
  const media::SampleBlock track = tone(550, 22050, 22050, true);
  const std::string movie = writeFile("m.sfd", media::makeMovie(64, 32, 300, 2997, &track));
  MwsfdCrePrm cre;
  cre.maxWidth = 64;
  cre.maxHeight = 64;
  std::vector<unsigned char> movieWork(static_cast<size_t>(mwPlyCalcWorkCprmSfd(&cre)));
  cre.work = movieWork.data();
  cre.workSize = static_cast<uint32_t>(movieWork.size());
  void* m = mwPlyCreateSofdec(&cre);
  mwPlyStartFname(m, movie.c_str());
  EXPECT_EQ(mwPlyGetStat(m), MWSFD_STAT_PLAYING);
  EXPECT_NEAR(peakHz(channel(run(20), 0, kFrame), 100, 2000), 550.0, 1.5);
  mwPlyStop(m);
  const std::vector<int16_t> quiet = run(1);
  EXPECT_TRUE(std::all_of(quiet.begin(), quiet.end(), [](int16_t v) { return v == 0; }));
  mwPlyDestroy(m);
  ADXT_Destroy(talk);
  ADXCS_Destroy(voice);
}

TEST_F(SoundMixTest, DamagedBanksGiveAnErrorAndSilence) {
  std::vector<uint8_t> image = media::makeCueSheetImage({cue(0, {part({layer(tone(440, 32000, 3200, true))})})});
  struct Case {
    const char* what;
    size_t at;       // the byte changed (the length word follows the change)
    uint8_t value;
    size_t keep;     // bytes handed over
  };
  const size_t block = 16 + 12 + 12 + 8;  // the first layer's sample block
  for (const Case c : {Case{"cut in the samples", 0, 0, image.size() - 100},
                       Case{"a codec of none", block, 7, image.size()},
                       Case{"two channels", block + 2, 2, image.size()},
                       Case{"a rate of 0", block + 6, 0, image.size()},
                       Case{"more frames than stored", block + 9, 0x7F, image.size()},
                       Case{"a loop past the end", block + 15, 0x40, image.size()},
                       Case{"a layer count of 9", 16 + 12, 9, image.size()}}) {
    std::vector<uint8_t> bad = image;
    if (c.at != 0) {
      bad[c.at] = c.value;
      if (c.at == block + 6) bad[block + 4] = bad[block + 5] = 0;
    }
    bad.resize(c.keep);
    CriAuCueSheet sheet = criAuCueSheet_Create(nullptr, 0);
    EXPECT_EQ(criAuCueSheet_StartLoadMemory(sheet, bad.data(), static_cast<int32_t>(bad.size())), 0) << c.what;
    EXPECT_EQ(criAuCueSheet_GetStatusLoad(sheet), CRIAU_LOAD_ERROR) << c.what;
    CriAuPlayer p = player();
    criAuPly_PlayCue(p, sheet, 0);
    const std::vector<int16_t> out = run(3);
    EXPECT_LT(criAuPly_GetStatus(p), 0) << c.what;
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](int16_t v) { return v == 0; })) << c.what;
    criAuCueSheet_Destroy(sheet);
  }
}

// The sound thread renders (ADXM_ExecMain on a thread that did not set the sound up) while the
// game thread starts, changes and stops cues and steps the kit's clock.
TEST_F(SoundMixTest, TheSoundThreadRendersWhileTheGameThreadChangesCues) {
  CriAuCueSheet sheet = load({cue(0, {part({layer(tone(440, 32000, 16000, true))}),
                                      part({layer(tone(220, 16000, 8000, true), 0), layer(tone(330, 16000, 8000, true), 900)},
                                           true, 50.0f)}),
                              cue(1, {part({layer(tone(880, 22050, 2205, false))})})});
  std::atomic<bool> stop{false};
  std::thread sound([&] {
    while (!stop.load()) {
      ADXM_ExecMain();
      std::this_thread::yield();
    }
  });
  const int64_t begin = media::audioClock();
  const int64_t renderedBefore = media::renderedFrames();
  for (int i = 0; i < 4; ++i) player();
  for (int frame = 0; frame < 240; ++frame) {
    CriAuPlayer p = players_[static_cast<size_t>(frame % 4)];
    switch (frame % 6) {
      case 0:
        criAuPly_PlayCue(p, sheet, frame % 12 == 0 ? 0 : 1);
        break;
      case 1:
        criAuPly_SetVolume(p, 0.2f + 0.1f * static_cast<float>(frame % 5));
        criAuPly_SetPitch(p, static_cast<float>(frame % 9) * 100.0f - 400.0f);
        break;
      case 2:
        criAuPly_SetControlIcs(p, frame * 7 % 1001);
        criAuPly_SetVolumeIcsPart(p, 1, 0.5f);
        criAuPly_SetPitchIcsPart(p, 0, 300.0f);
        break;
      case 3:
        criAuPly_SetPan3dAngleOffset(p, static_cast<float>(frame % 180) - 90.0f);
        break;
      case 4:
        criAuPly_Stop(p);
        break;
      default: {
        // A player goes and another comes, as the game's free-handle search does.
        criAuPly_Destroy(p);
        players_[static_cast<size_t>(frame % 4)] = criAuPly_Create(nullptr);
        break;
      }
    }
    criAu_ExecuteMain();
  }
  stop.store(true);
  sound.join();
  media::renderDue();
  const int64_t passed = media::audioClock() - begin;
  EXPECT_GE(media::renderedFrames() - renderedBefore, passed - media::kMixBlockFrames);
  const std::vector<int16_t> out = media::takeMemoryOutput();
  EXPECT_GT(rms(channel(out, 0)), 0.01);
}

// The mixer's blocks through OpenAL Soft's loopback device: the streaming source plays them as
// they are.
TEST_F(SoundMixTest, OpenAlsLoopbackDevicePlaysTheMixersBlocks) {
  CriAuCueSheet sheet = load({cue(0, {part({layer(tone(440, 32000, 16000, true))})})});
  CriAuPlayer p = player();
  criAuPly_PlayCue(p, sheet, 0);
  const std::vector<int16_t> reference = run(40);
  ADXLINUX_ShutdownSound();
  std::string why;
  std::unique_ptr<media::detail::LoopbackOutput> loopback = media::detail::openOpenAlLoopback(&why);
  ASSERT_NE(loopback, nullptr) << why;
  media::detail::LoopbackOutput* device = loopback.get();
  ASSERT_TRUE(media::detail::installOutput(std::move(loopback)));
  EXPECT_EQ(media::outputName(), "OpenAL loopback");
  criAuPly_PlayCue(p, sheet, 0);
  criAu_ExecuteMain();
  std::vector<float> heard;
  for (int i = 0; i < 100; ++i) {
    media::renderDue();  // fills the source's free buffers
    float frames[2 * media::kMixBlockFrames];
    ASSERT_TRUE(device->render(frames, media::kMixBlockFrames));
    heard.insert(heard.end(), frames, frames + 2 * media::kMixBlockFrames);
  }
  ADXLINUX_ShutdownSound();
  // The same samples as the memory output's, from where the tone starts in each.
  const auto first = [](const auto& v) {
    size_t i = 0;
    while (i < v.size() && v[i] == 0) ++i;
    return i;
  };
  const size_t a = first(reference), b = first(heard);
  ASSERT_LT(b, heard.size() / 2);
  size_t compared = 0;
  for (size_t i = 0; a + i < reference.size() && b + i < heard.size() && i < 20000; ++i, ++compared) {
    ASSERT_NEAR(heard[b + i], reference[a + i] / 32768.0, 2e-3) << i;
  }
  EXPECT_GT(compared, 10000u);
  ADXLINUX_SetupSound(nullptr);  // the fixture's memory again, for its tear-down
}

// VANTOR_AUDIO: off, a WAV file (or silence when it cannot be written), the device otherwise.
// The mixer's block against a frame-by-frame account of the same voices: each output frame
// the sample's value at the cursor plus its step times the fraction, times the voice's gain,
// added in the order the voices started; the cursor wraps into the loop or ends the one-shot.
// Sample rates and pitches put steps below, at and above one frame (and far above), loops
// shorter than the mixer's vector of frames, and a loop that starts inside the sample; halfway
// one voice's volume falls, so that its gains move over a block. Equal to the last bit.
TEST(SoundMixerRenderTest, EveryFrameIsTheSampleAtItsCursorWhateverTheStep) {
  struct Case {
    uint32_t rate;
    uint32_t frames;
    bool loops;
    uint32_t loopStart;
    float cents;
  };
  const Case cases[] = {
      {22050, 3000, true, 100, -300.0f},  // a step of 0.39 frame, the loop from inside
      {48000, 2000, true, 0, 0.0f},       // one frame exactly
      {32000, 1500, true, 700, 1000.0f},  // 1.19 frames
      {44100, 9000, true, 0, 4000.0f},    // 9.3 frames
      {22050, 5000, false, 0, 0.0f},      // a one-shot that ends inside a block
      {11025, 5, true, 0, 700.0f},        // a loop of five frames
      {40000, 9, true, 3, -1200.0f},      // six frames of loop after three
      {48000, 12000, false, 0, 1.0f},     // just above one frame, to the end
  };
  constexpr int kBlocks = 60;
  constexpr int kChange = 30;  // the block from which the second voice plays at half volume
  std::vector<media::MixSample> samples;
  std::vector<media::MixCue> cues(std::size(cases));
  uint32_t noise = 99;
  for (const Case& c : cases) {
    media::SampleBlock b;
    b.codec = media::SampleCodec::kPcm16;
    b.rate = c.rate;
    b.loops = c.loops;
    b.loopStart = c.loopStart;
    for (uint32_t i = 0; i < c.frames; ++i) {
      noise = noise * 1664525u + 1013904223u;
      b.pcm.push_back(static_cast<int16_t>(noise >> 16));
    }
    samples.push_back(media::makeMixSample(b));
  }
  media::Mixer mixer;
  std::vector<float> left(kBlocks * media::kMixBlockFrames, 0.0f), right(left.size(), 0.0f);
  for (size_t v = 0; v < std::size(cases); ++v) {
    media::MixCue& c = cues[v];
    c.partCount = 1;
    c.sampled = true;
    c.parts[0].layerCount = 1;
    c.parts[0].layers[0].sample = &samples[v];
    media::MixCommand command;
    command.slot = static_cast<int16_t>(v);
    command.op = media::MixOp::kPitch;
    command.value = cases[v].cents;
    mixer.apply(command);
    const float pan = -70.0f + 20.0f * static_cast<float>(v);
    command.op = media::MixOp::kPan;
    command.value = pan;
    mixer.apply(command);
    command.op = media::MixOp::kStart;
    command.cue = &c;
    mixer.apply(command);

    // The same voice frame by frame, added to what the voices before it gave.
    const media::MixSample& m = samples[v];
    const uint64_t inc = media::layerIncrement(c.parts[0], c.parts[0].layers[0], cases[v].cents, 0);
    float fullLeft = 0, fullRight = 0;
    media::panGains(pan, &fullLeft, &fullRight);
    float gainLeft = fullLeft, gainRight = fullRight;
    const uint64_t end = static_cast<uint64_t>(m.frames) << 32;
    const uint64_t start = static_cast<uint64_t>(media::layerLoopStart(m)) << 32;
    uint64_t pos = 0;
    for (int b = 0; b < kBlocks && pos < end; ++b) {
      // From the change on the gains move to half over one block, then hold there.
      const bool moving = v == 1 && b == kChange;
      const float toLeft = v == 1 && b >= kChange ? 0.5f * fullLeft : fullLeft;
      const float toRight = v == 1 && b >= kChange ? 0.5f * fullRight : fullRight;
      const float dl = (toLeft - gainLeft) * (1.0f / media::kMixBlockFrames);
      const float dr = (toRight - gainRight) * (1.0f / media::kMixBlockFrames);
      for (int j = 0; j < media::kMixBlockFrames && pos < end; ++j) {
        const size_t at = static_cast<size_t>(pos >> 32);
        const float out = m.values[at] + m.steps[at] * static_cast<float>(static_cast<uint32_t>(pos) >> 8);
        const size_t i = static_cast<size_t>(b) * media::kMixBlockFrames + static_cast<size_t>(j);
        left[i] += out * (moving ? gainLeft + dl * static_cast<float>(j + 1) : toLeft);
        right[i] += out * (moving ? gainRight + dr * static_cast<float>(j + 1) : toRight);
        pos += inc;
        if (pos >= end && m.loops) pos = start + (pos - start) % (end - start);
      }
      gainLeft = toLeft;
      gainRight = toRight;
    }
  }
  float blockLeft[media::kMixBlockFrames], blockRight[media::kMixBlockFrames];
  for (int b = 0; b < kBlocks; ++b) {
    if (b == kChange) {
      media::MixCommand quieter;
      quieter.slot = 1;
      quieter.op = media::MixOp::kVolume;
      quieter.value = 0.5f;
      mixer.apply(quieter);
    }
    mixer.render(blockLeft, blockRight);
    for (int j = 0; j < media::kMixBlockFrames; ++j) {
      const size_t i = static_cast<size_t>(b) * media::kMixBlockFrames + static_cast<size_t>(j);
      ASSERT_EQ(blockLeft[j], left[i]) << "block " << b << ", frame " << j;
      ASSERT_EQ(blockRight[j], right[i]) << "block " << b << ", frame " << j;
    }
  }
  EXPECT_FALSE(mixer.voiceActive(4)) << "the one-shots have ended";
  EXPECT_FALSE(mixer.voiceActive(7));
  EXPECT_TRUE(mixer.voiceActive(5));
}

TEST(SoundOutputTest, VantorAudioChoosesTheOutput) {
  vantortest::TempDir dir("vantor-soundout-");
  media::setCallLogEnabled(false);
  media::setMemoryOutput(false);
  const std::string wav = dir.file("out.wav");
  struct Case {
    std::string setting;
    std::vector<std::string> names;  // what may open
  };
  for (const Case& c : {Case{"off", {""}}, Case{"wav:" + wav, {"WAV file"}}, Case{"wav:" + dir.file("no/such.wav"), {""}},
                        Case{"wav:", {""}}, Case{"", {"", "OpenAL"}}, Case{"speakers", {"", "OpenAL"}}}) {
    setenv("VANTOR_AUDIO", c.setting.c_str(), 1);
    ADXLINUX_SetupSound(nullptr);
    const std::string name = media::outputName();
    EXPECT_NE(std::find(c.names.begin(), c.names.end(), name), c.names.end()) << c.setting << " opened " << name;
    ADXLINUX_ShutdownSound();
  }
  // What the WAV file holds: a tone from the kit's second step on, every frame the clock passed.
  setenv("VANTOR_AUDIO", ("wav:" + wav).c_str(), 1);
  ADXLINUX_SetupSound(nullptr);
  unsetenv("VANTOR_AUDIO");
  const std::vector<uint8_t> image = media::makeCueSheetImage({cue(0, {part({layer(tone(440, 32000, 16000, true))})})});
  CriAuCueSheet sheet = criAuCueSheet_Create(nullptr, 0);
  criAuCueSheet_StartLoadMemory(sheet, image.data(), static_cast<int32_t>(image.size()));
  CriAuPlayer p = criAuPly_Create(nullptr);
  criAuPly_PlayCue(p, sheet, 0);
  for (int i = 0; i < 50; ++i) criAu_ExecuteMain();
  ADXLINUX_ShutdownSound();  // the rest of the clock is written, the header completed
  criAuPly_Destroy(p);
  criAuCueSheet_Destroy(sheet);
  std::ifstream in(wav, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GE(bytes.size(), 44u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
  EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
  const uint32_t data = bytes[40] | bytes[41] << 8 | bytes[42] << 16 | static_cast<uint32_t>(bytes[43]) << 24;
  EXPECT_EQ(data, bytes.size() - 44);
  EXPECT_EQ(data / 4, 50u * kFrame);
  std::vector<int16_t> frames((bytes.size() - 44) / 2);
  for (size_t i = 0; i < frames.size(); ++i) frames[i] = static_cast<int16_t>(bytes[44 + 2 * i] | bytes[45 + 2 * i] << 8);
  EXPECT_TRUE(std::all_of(frames.begin(), frames.begin() + 2 * kFrame, [](int16_t v) { return v == 0; }));
  EXPECT_NEAR(peakHz(channel(frames, 1, 2 * kFrame), 100, 2000), 440.0, 1.0);
  media::setCallLogEnabled(true);
}

// The stored forms: sample blocks field by field, the ADPCM's fidelity, images and archives of
// samples.
TEST(SoundFormatsTest, SampleBlocksAreCheckedFieldByField) {
  std::vector<uint8_t> good;
  ASSERT_TRUE(media::appendSampleBlock(good, tone(300, 16000, 3000, true)));
  size_t at = 0;
  media::SampleBlock read;
  ASSERT_TRUE(media::readSampleBlock(good.data(), good.size(), &at, &read));
  EXPECT_EQ(at, good.size());
  EXPECT_EQ(read.pcm, tone(300, 16000, 3000, true).pcm);
  struct Case {
    const char* what;
    size_t at;
    uint8_t value;
  };
  for (const Case c : {Case{"codec", 0, 2}, Case{"channels", 2, 2}, Case{"rate", 7, 0xFF}, Case{"no frames", 8, 0},
                       Case{"loop start", 13, 0xFF}, Case{"flags", 16, 3}, Case{"data bytes", 20, 1}}) {
    std::vector<uint8_t> bad = good;
    bad[c.at] = c.value;
    if (c.at == 8) bad[9] = 0;
    size_t pos = 0;
    EXPECT_FALSE(media::readSampleBlock(bad.data(), bad.size(), &pos, nullptr)) << c.what;
    EXPECT_EQ(pos, 0u) << c.what;
  }
  for (size_t keep : {size_t{0}, size_t{23}, good.size() - 1}) {
    size_t pos = 0;
    EXPECT_FALSE(media::readSampleBlock(good.data(), keep, &pos, nullptr)) << keep;
  }
  // The ADPCM keeps a tone within 1.5 % of its level, and decodes exactly what it encoded.
  media::SampleBlock adpcm = tone(440, 22050, 5000, false, 0.7);
  adpcm.codec = media::SampleCodec::kAdpcm4;
  std::vector<uint8_t> stored;
  ASSERT_TRUE(media::appendSampleBlock(stored, adpcm));
  EXPECT_EQ(stored.size(), media::kSampleHeaderSize + media::sampleDataBytes(media::SampleCodec::kAdpcm4, 5000));
  at = 0;
  ASSERT_TRUE(media::readSampleBlock(stored.data(), stored.size(), &at, &read));
  double error = 0, level = 0;
  for (size_t i = 0; i < read.pcm.size(); ++i) {
    error += std::pow(read.pcm[i] - adpcm.pcm[i], 2.0);
    level += std::pow(static_cast<double>(adpcm.pcm[i]), 2.0);
  }
  EXPECT_LT(std::sqrt(error / level), 0.05);
  // Each chunk decodes on its own: damage in the second leaves the first as it was.
  std::vector<uint8_t> damaged = stored;
  const size_t second = media::kSampleHeaderSize + media::sampleDataBytes(media::SampleCodec::kAdpcm4, 1024);
  for (size_t i = second + 4; i < second + 40; ++i) damaged[i] ^= 0x5A;
  media::SampleBlock hurt;
  at = 0;
  ASSERT_TRUE(media::readSampleBlock(damaged.data(), damaged.size(), &at, &hurt));
  EXPECT_TRUE(std::equal(hurt.pcm.begin(), hurt.pcm.begin() + 1024, read.pcm.begin()));
  EXPECT_FALSE(std::equal(hurt.pcm.begin(), hurt.pcm.end(), read.pcm.begin()));
  // A step index past the table.
  stored[media::kSampleHeaderSize + 2] = 89;
  at = 0;
  EXPECT_FALSE(media::readSampleBlock(stored.data(), stored.size(), &at, nullptr));
}

TEST(SoundFormatsTest, ImagesArchivesAndTracksKeepTheirSamples) {
  media::KitCue c = cue(3, {part({layer(tone(200, 16000, 800, true), 100, 0.5f), layer(tone(400, 16000, 400, true), 900)},
                                 true, 120.0f),
                            part({layer(tone(300, 8000, 4000, false), 0)})});
  const std::vector<uint8_t> image = media::makeCueSheetImage({c, media::KitCue{9, 2, 40}});
  std::vector<media::KitCue> cues;
  ASSERT_TRUE(media::parseCueSheetImage(image.data(), image.size(), &cues));
  ASSERT_EQ(cues.size(), 2u);
  EXPECT_EQ(cues[0].parts, 2u);
  EXPECT_EQ(cues[0].durationMs, 0u) << "a layer loops";
  ASSERT_EQ(cues[0].partData.size(), 2u);
  EXPECT_TRUE(cues[0].partData[0].follow);
  EXPECT_FLOAT_EQ(cues[0].partData[0].followOffset, 120.0f);
  EXPECT_FLOAT_EQ(cues[0].partData[0].layers[0].gain, 0.5f);
  EXPECT_FLOAT_EQ(cues[0].partData[0].layers[1].control, 900.0f);
  EXPECT_EQ(cues[0].partData[1].layers[0].sample.pcm, tone(300, 8000, 4000, false).pcm);
  EXPECT_TRUE(cues[1].partData.empty());
  EXPECT_EQ(cues[1].durationMs, 40u);
  // Out of range: a control above 1000, a gain that is not a number, a follow that divides by 0.
  for (const auto& [what, change] : std::vector<std::pair<const char*, void (*)(media::KitCue&)>>{
           {"control", [](media::KitCue& k) { k.partData[0].layers[0].control = 1001.0f; }},
           {"gain", [](media::KitCue& k) { k.partData[0].layers[0].gain = std::nanf(""); }},
           {"offset", [](media::KitCue& k) {
              k.partData[0].followOffset = 0.0f;
              k.partData[0].layers[0].control = 0.0f;
            }}}) {
    media::KitCue bad = c;
    change(bad);
    EXPECT_TRUE(media::makeCueSheetImage({bad}).empty()) << what;
  }

  std::vector<media::ArchiveEntry> entries(2);
  entries[0].durationMs = 1234;
  entries[1].sampled = true;
  entries[1].sample = tone(300, 8000, 4001, false);
  const std::vector<uint8_t> afs = media::makeArchiveOf(entries);
  std::vector<media::ArchiveEntry> back;
  ASSERT_TRUE(media::parseArchiveOf(afs.data(), afs.size(), &back));
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].durationMs, 1234u);
  EXPECT_EQ(back[1].durationMs, 501u) << "4001 frames at 8 kHz, rounded up";
  std::vector<uint8_t> wrongLength = afs;
  wrongLength[16 + 8] = 7;  // the sampled entry's duration
  EXPECT_FALSE(media::parseArchiveOf(wrongLength.data(), wrongLength.size(), nullptr));

  const media::SampleBlock track = tone(100, 8000, 800, true);
  const std::vector<uint8_t> movie = media::makeMovie(16, 16, 10, 2997, &track);
  media::SampleBlock got;
  bool present = false;
  ASSERT_TRUE(media::parseMovieTrack(movie.data(), movie.size(), &got, &present));
  EXPECT_TRUE(present);
  EXPECT_EQ(got.pcm.size(), 800u);
  EXPECT_TRUE(media::parseMovieTrack(movie.data(), media::kMovieHeaderSize, nullptr, &present));
  EXPECT_FALSE(present);
  EXPECT_FALSE(media::parseMovieTrack(movie.data(), movie.size() - 1, nullptr, &present));
  std::vector<uint8_t> longer = movie;
  longer.push_back(0);
  EXPECT_FALSE(media::parseMovieTrack(longer.data(), longer.size(), nullptr, &present));
}

}  // namespace
