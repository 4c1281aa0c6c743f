// Which music requests start, stop or keep the track.
#include "common/musictrack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records the start and stop calls in place of playing anything.
class cRecordingTrack : public cMusicTrack {
 public:
  std::vector<std::string> m_calls;

 protected:
  void start(const String& name) override { m_calls.push_back("start " + name); }
  void stop() override { m_calls.push_back("stop"); }
};

TEST(MusicTrack, RequestsStartStopOrKeepTheTrack) {
  struct Case {
    std::vector<const char*> requests;
    std::vector<std::string> calls;
  };
  // A repeated name makes no call, and a null request stops even when nothing plays.
  const Case cases[] = {
      {{"menu.wav"}, {"start menu.wav"}},
      {{"menu.wav", "menu.wav"}, {"start menu.wav"}},
      {{"menu.wav", "battle.wav"}, {"start menu.wav", "start battle.wav"}},
      {{"menu.wav", nullptr}, {"start menu.wav", "stop"}},
      {{"menu.wav", nullptr, "menu.wav"}, {"start menu.wav", "stop", "start menu.wav"}},
      // An empty name keeps what plays, and makes the same track start anew.
      {{"menu.wav", "", "menu.wav"}, {"start menu.wav", "start menu.wav"}},
      {{""}, {}},
      {{nullptr}, {"stop"}},
  };
  for (const Case& c : cases) {
    cRecordingTrack track;
    for (const char* name : c.requests) track.request(name);
    EXPECT_EQ(track.m_calls, c.calls) << c.requests.size();
  }
}

TEST(MusicTrack, RemembersTheLastRequest) {
  cRecordingTrack track;
  track.request("menu.wav");
  EXPECT_EQ(track.getName(), "menu.wav");
  track.request(nullptr);
  // A null request clears the remembered name.
  EXPECT_EQ(track.getName(), "");
}

}  // namespace
