// Holding a drawn picture to the one checked in under testdata/render, for
// the tests that compare real pixels: a channel tolerance and a share of
// pixels that may differ, and on a difference the drawn picture and a diff
// picture (red where pixels differ) written to the temporary directory.
// With GF_UPDATE_PICTURES set the checked-in picture is written instead.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/gdi/surface.h"

// The largest difference of the three channels of two colours.
inline int pictureChannelDifference(uint32_t a, uint32_t b) {
  int most = 0;
  for (int shift : {0, 8, 16}) most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
  return most;
}

// Fails the test when `drawn` differs from the picture at `expectedPath` in
// size, or in more than `differingShare` of its pixels by more than
// `channelTolerance` in a channel; the pictures go to the temporary directory
// as NAME.drawn.png and NAME.diff.png after the checked-in file's stem. With
// GF_UPDATE_PICTURES set, writes `drawn` to `expectedPath` and skips.
inline void expectMatchesPicture(const Surface& drawn, const std::string& expectedPath, int channelTolerance = 16,
                                 double differingShare = 0.002) {
  if (std::getenv("GF_UPDATE_PICTURES") != nullptr) {
    ASSERT_TRUE(writeSurfacePng(drawn, expectedPath));
    GTEST_SKIP() << "wrote " << expectedPath;
  }
  std::shared_ptr<Surface> expected = readSurfacePng(expectedPath);
  ASSERT_NE(expected, nullptr) << expectedPath;
  ASSERT_EQ(expected->width, drawn.width) << expectedPath;
  ASSERT_EQ(expected->height, drawn.height) << expectedPath;

  std::shared_ptr<Surface> diff = makeSurface(drawn.width, drawn.height, 24, 0xFFFFFF);
  int differing = 0;
  for (int y = 0; y < drawn.height; ++y) {
    for (int x = 0; x < drawn.width; ++x) {
      const uint32_t a = drawn.row(y)[x] & 0xFFFFFF;
      const uint32_t b = expected->row(y)[x] & 0xFFFFFF;
      if (pictureChannelDifference(a, b) > channelTolerance) {
        ++differing;
        diff->row(y)[x] = 0x0000FF;  // red
      } else {
        diff->row(y)[x] = a == 0xFFFFFF ? 0xFFFFFF : 0xD0D0D0;
      }
    }
  }
  if (differing > drawn.width * drawn.height * differingShare) {
    const auto directory = std::filesystem::temp_directory_path();
    const std::string stem = std::filesystem::path(expectedPath).stem().string();
    const std::string drawnPath = (directory / (stem + ".drawn.png")).string();
    const std::string diffPath = (directory / (stem + ".diff.png")).string();
    writeSurfacePng(drawn, drawnPath);
    writeSurfacePng(*diff, diffPath);
    ADD_FAILURE() << differing << " pixels differ from " << expectedPath << "; drawn: " << drawnPath
                  << ", differences in red: " << diffPath;
  }
}
