// Contract registration figures: the registration alone, the module library's load with and
// without it, the registries' memory, and the demo host's start. Every sample runs in a fresh
// process, as a load happens once per process.
#include "platform/soap/Registries.h"
#include "sampledb/SampleDb.h"
#include "services/ContractUnits.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <dlfcn.h>
#include <functional>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kSamples = 9;

struct Sample {
    double ms = 0;
    double heapKiB = 0;
    double rssKiB = 0;
};

long rssKiB() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// In-use heap bytes, counting the large blocks malloc maps on their own.
double heapKiB() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / 1024.0;
}

double nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Runs the measurement in a child process and reads its sample back through a pipe.
Sample inChild(const std::function<Sample()>& measure) {
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const Sample s = measure();
        if (write(fds[1], &s, sizeof s) != sizeof s)
            _exit(1);
        _exit(0);
    }
    close(fds[1]);
    Sample s;
    if (read(fds[0], &s, sizeof s) != sizeof s)
        s = {};
    close(fds[0]);
    waitpid(pid, nullptr, 0);
    return s;
}

Sample median(std::vector<Sample> samples) {
    auto mid = [&](auto field) {
        std::sort(samples.begin(), samples.end(),
                  [&](const Sample& a, const Sample& b) { return a.*field < b.*field; });
        return samples[samples.size() / 2].*field;
    };
    return {mid(&Sample::ms), mid(&Sample::heapKiB), mid(&Sample::rssKiB)};
}

Sample repeat(const char* label, const std::function<Sample()>& measure) {
    std::vector<Sample> samples;
    for (int i = 0; i < kSamples; ++i)
        samples.push_back(inChild(measure));
    const Sample m = median(samples);
    std::printf("%-44s %8.2f ms  heap %+9.0f KiB  resident %+9.0f KiB\n", label, m.ms, m.heapKiB,
                m.rssKiB);
    std::fflush(stdout);
    return m;
}

Sample registration() {
    const double heap = heapKiB();
    const long rss = rssKiB();
    const double start = nowMs();
    nexar::services::initializeContractUnits();
    const double ms = nowMs() - start;
    return {ms, heapKiB() - heap, static_cast<double>(rssKiB() - rss)};
}

Sample load(const char* path) {
    const double heap = heapKiB();
    const long rss = rssKiB();
    const double start = nowMs();
    void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    const double ms = nowMs() - start;
    if (!library) {
        std::fprintf(stderr, "contracts_bench: %s\n", dlerror());
        _exit(1);
    }
    return {ms, heapKiB() - heap, static_cast<double>(rssKiB() - rss)};
}

double demoHostRunMs(const QString& db, const char* library) {
    QProcess host;
    host.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    host.setProcessEnvironment(env);
    QElapsedTimer timer;
    timer.start();
    host.start(QStringLiteral(NEXAR_DEMO_HOST),
               {QStringLiteral("--db"), db, QStringLiteral("--modeless"), QStringLiteral("--smoke"),
                QStringLiteral("1"), QStringLiteral("--library"), QString::fromUtf8(library)});
    if (!host.waitForFinished(60000) || host.exitCode() != 0) {
        std::fprintf(stderr, "contracts_bench: demo host failed:\n%s\n",
                     host.readAll().constData());
        return -1;
    }
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

double medianOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main() {
    std::printf("median of %d fresh processes each\n", kSamples);
    const Sample reg = repeat("registration of the 13 units (2,493 calls)", registration);
    const Sample with =
        repeat("dlopen module with contract registration", [] { return load(NEXAR_MODULE_PATH); });
    const Sample without = repeat("dlopen module without contract registration",
                                  [] { return load(NEXAR_BARE_MODULE_PATH); });
    std::printf("registrations add %.2f ms to a load (goal < 20 ms), heap %+.0f KiB, resident "
                "%+.0f KiB (goal a few MB)\n",
                with.ms - without.ms, with.heapKiB - without.heapKiB, with.rssKiB - without.rssKiB);
    std::fflush(stdout);
    const std::size_t registryBytes =
        inChild([] {
            nexar::services::initializeContractUnits();
            return Sample{0,
                          (nexar::soap::InvRegistry().memoryUsed() +
                           nexar::soap::RemClassRegistry().memoryUsed()) /
                              1024.0,
                          0};
        }).heapKiB;
    std::printf("registry entries' own memory: %zu KiB (registration heap growth %.0f KiB)\n",
                registryBytes, reg.heapKiB);
    std::fflush(stdout);

    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("bench.db"));
    nexar::sampledb::create(db, nexar::sampledb::Scale::Tiny);
    std::vector<double> withHost, withoutHost;
    for (int i = 0; i < 5; ++i) {
        withHost.push_back(demoHostRunMs(db, NEXAR_MODULE_PATH));
        withoutHost.push_back(demoHostRunMs(db, NEXAR_BARE_MODULE_PATH));
    }
    std::printf("demo host start to exit (1 ms smoke): %.0f ms with, %.0f ms without the "
                "registrations (goal < 1000 ms)\n",
                medianOf(withHost), medianOf(withoutHost));
    return 0;
}
