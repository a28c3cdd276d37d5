/*
 * Encodes two channels of float samples into an Ogg Vorbis file. The data goes through libvorbis
 * in stages: samples fill the analysis buffer, come out as blocks, become packets, and leave as
 * Ogg pages written to the file. The encoder object holds the state of all these stages, so the
 * order of calls matters: the headers once, then the audio chunk by chunk, then the finish that
 * marks the end of the stream.
 */
#include "vorbis_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "output.h"

namespace {

// The libvorbis encoder's state, released in reverse order of its set-up.
class VorbisEncoder {
public:
    VorbisEncoder(int rate, double quality, uint32_t serial)
    {
        vorbis_info_init(&info_);
        // The 2 is the channel count, which is why encode fills buffer[0] and buffer[1].
        if (vorbis_encode_init_vbr(&info_, 2, rate, static_cast<float>(quality)) != 0) {
            // A constructor that throws never gets its destructor run, so the one structure set up
            // so far is cleared here.
            vorbis_info_clear(&info_);
            throw std::runtime_error("libvorbisenc refuses the rate or quality");
        }
        vorbis_comment_init(&comment_);
        vorbis_analysis_init(&dsp_, &info_);
        vorbis_block_init(&dsp_, &block_);
        ogg_stream_init(&stream_, static_cast<int>(serial));
    }
    ~VorbisEncoder()
    {
        ogg_stream_clear(&stream_);
        vorbis_block_clear(&block_);
        vorbis_dsp_clear(&dsp_);
        vorbis_comment_clear(&comment_);
        vorbis_info_clear(&info_);
    }
    // The C structures hold pointers to heap memory and to one another, so a copied encoder would
    // release the same memory twice.
    VorbisEncoder(const VorbisEncoder&) = delete;
    VorbisEncoder& operator=(const VorbisEncoder&) = delete;

    void writeHeaders(std::ofstream& out)
    {
        ogg_packet identification, comments, codebooks;
        vorbis_analysis_headerout(&dsp_, &comment_, &identification, &comments, &codebooks);
        ogg_stream_packetin(&stream_, &identification);
        ogg_stream_packetin(&stream_, &comments);
        ogg_stream_packetin(&stream_, &codebooks);
        // The audio starts on a fresh page, as the Ogg Vorbis mapping requires.
        ogg_page page;
        while (ogg_stream_flush(&stream_, &page) != 0)
            writePage(out, page);
    }

    void encode(std::ofstream& out, const float* left, const float* right, int frames)
    {
        // The closing call passes null pointers with 0 frames, so no buffer is requested and
        // nothing is copied.
        if (frames > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp_, frames);
            std::copy(left, left + frames, buffer[0]);
            std::copy(right, right + frames, buffer[1]);
        }
        vorbis_analysis_wrote(&dsp_, frames);  // 0 frames marks the end of the stream
        // One chunk can complete no block or several, as libvorbis holds samples back until it has
        // enough. The loop takes out each one that is ready.
        while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
            vorbis_analysis(&block_, nullptr);
            vorbis_bitrate_addblock(&block_);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp_, &packet) == 1) {
                ogg_stream_packetin(&stream_, &packet);
                ogg_page page;
                // Gives a page only once enough data has gathered; the remaining packets wait in
                // stream_ for a later call or for finish.
                while (ogg_stream_pageout(&stream_, &page) != 0)
                    writePage(out, page);
            }
        }
    }

    void finish(std::ofstream& out)
    {
        encode(out, nullptr, nullptr, 0);
        ogg_page page;
        // Unlike pageout, flush also releases a part-filled page, so no packet stays behind.
        while (ogg_stream_flush(&stream_, &page) != 0)
            writePage(out, page);
    }

private:
    static void writePage(std::ofstream& out, const ogg_page& page)
    {
        out.write(reinterpret_cast<const char*>(page.header), page.header_len);
        out.write(reinterpret_cast<const char*>(page.body), page.body_len);
    }

    vorbis_info info_;
    vorbis_comment comment_;
    vorbis_dsp_state dsp_;
    vorbis_block block_;
    ogg_stream_state stream_;
};

// A signal of 10000 frames is encoded as chunks of 4096, 4096 and 1808.
constexpr int kChunkFrames = 4096;

}  // namespace

// The length is taken from left alone, so right must hold at least as many samples. An empty
// signal skips the loop and still gets its headers and end.
void writeOggVorbis(const std::filesystem::path& path, const std::vector<float>& left,
                    const std::vector<float>& right, int rate, double quality, uint32_t serial)
{
    makeParentFolders(path);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
    VorbisEncoder encoder(rate, quality, serial);
    encoder.writeHeaders(out);
    for (size_t first = 0; first < left.size(); first += kChunkFrames) {
        const int frames = static_cast<int>(std::min<size_t>(kChunkFrames, left.size() - first));
        encoder.encode(out, left.data() + first, right.data() + first, frames);
    }
    encoder.finish(out);
    // A stream stays in its failed state, so this one test also covers failures noted during
    // earlier writes.
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}
