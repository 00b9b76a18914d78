#pragma once
// A short scripted play that writes progress early and often, for the runs that do things to the game
// and its files around the writes.

#include <sstream>
#include <string>

// From launch through the case 1 crime scene (two hints, the ten objects, the inventory that writes
// lvl_1_2) into stage 2 for one more hint: five writes, with a state line after each.
inline std::string firstWritesScript() {
  std::ostringstream s;
  const char* hint = "tap 957.365417 85.441422\nwait 0.05\n";
  s << "state\nwait 3.6\ntap 518.971497 346.953766\nwait 1.5\ntap 240.435715 437.826477\nwait 1.5\n"
    << "tap 290 412\nwait 1.05\ntap 452.174805 292.073456\nwait 0.05\n"
    << hint << "state\n"
    << hint << "state\n";
  const int objects[10][2] = {{424, 213}, {981, 155}, {31, 155}, {655, 307}, {802, 212},
                              {510, 385}, {290, 272}, {34, 519}, {674, 212}, {673, 155}};
  for (int k = 0; k < 10; ++k)
    s << "tap " << objects[k][0] << " " << objects[k][1] << "\nwait " << (k == 4 ? 2.6 : 0.1) << "\n";
  s << "wait 1\nstate\ntap 512 235\nwait 1.05\ntap 723 412\nwait 1.05\n"
    << hint << "state\n"
    << hint << "state\n";
  return s.str();
}
