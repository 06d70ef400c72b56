// Writes a bitmap's device pixels to a PNG file with 8-bit RGBA (straight alpha).
#pragma once

class CMoxBmp;

class CMoxPngWriter {
public:
    static bool WriteFile(const char* path, const CMoxBmp& bitmap);
};
