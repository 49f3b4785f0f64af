// Unpacking cost of protected containers, against reading the same plain
// documents from disk.
//
//   bench_containers [DATADIR]
//
// With DATADIR (a sample data set), every container under Reports/Circular
// and Reports/Notification is used; without it, 10000 containers of 1-4 KB
// are written to a temporary folder first. Each measurement runs twice and
// the second (warm cache) run counts.

#include "platform/Error.h"
#include "platform/utility/Container.h"
#include "platform/utility/ContainerPassword.h"
#include "platform/utility/SuiteUtility.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

namespace c = platform::container;
using Clock = std::chrono::steady_clock;

namespace {

double seconds(const std::function<void()>& run)
{
    run();  // warm-up: page cache and key cache
    const auto t0 = Clock::now();
    run();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw platform::Error(QStringLiteral("cannot read ") + path);
    return f.readAll();
}

void parallel(size_t n, const std::function<void(size_t)>& job)
{
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            for (size_t i; (i = next.fetch_add(1)) < n;) job(i);
        });
    for (auto& t : pool) t.join();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString password = platform::ContainerPassword();
    QTemporaryDir tmp;
    std::vector<QString> containers, plains;

    try {
        if (argc > 1) {
            for (const char* sub : {"/Reports/Circular", "/Reports/Notification"}) {
                QDirIterator it(QString::fromLocal8Bit(argv[1]) + QString::fromLatin1(sub), {QStringLiteral("*.hex")});
                while (it.hasNext()) containers.push_back(it.next());
            }
            std::sort(containers.begin(), containers.end());
            // Plain copies of the same documents, for the baseline.
            QDir().mkpath(tmp.path() + QStringLiteral("/plain"));
            for (size_t i = 0; i < containers.size(); ++i) {
                plains.push_back(tmp.path() + QStringLiteral("/plain/%1.qor").arg(i));
                QFile f(plains.back());
                f.open(QIODevice::WriteOnly);
                f.write(c::UnpackFile(containers[i], password));
            }
        } else {
            QRandomGenerator rng(42);
            c::Packer packer(password);
            QDir().mkpath(tmp.path() + QStringLiteral("/hex"));
            QDir().mkpath(tmp.path() + QStringLiteral("/plain"));
            for (int i = 0; i < 10000; ++i) {
                QByteArray doc = "{\\rtf1\\ansi Circular No. " + QByteArray::number(i) + "\\par ";
                const int size = 1024 + int(rng.bounded(3072u));
                while (doc.size() < size) doc += "The assessee shall be entitled to the deduction under section 80G. ";
                doc += "}";
                containers.push_back(tmp.path() + QStringLiteral("/hex/C-%1.hex").arg(i));
                plains.push_back(tmp.path() + QStringLiteral("/plain/C-%1.qor").arg(i));
                QFile h(containers.back()), p(plains.back());
                h.open(QIODevice::WriteOnly);
                h.write(packer.pack(doc));
                p.open(QIODevice::WriteOnly);
                p.write(doc);
            }
        }
        if (containers.empty()) {
            std::fprintf(stderr, "no containers found\n");
            return 1;
        }
        const size_t n = containers.size();

        c::ClearKeyCache();
        auto t0 = Clock::now();
        c::UnpackFile(containers.front(), password);
        const double cold = std::chrono::duration<double>(Clock::now() - t0).count();

        std::atomic<qint64> sink{0};
        const double plain = seconds([&] {
            for (const QString& p : plains) sink += readAll(p).size();
        });
        const double unpack = seconds([&] {
            for (const QString& h : containers) sink += c::UnpackFile(h, password).size();
        });
        platform::SuiteUtility util;
        const QString out = tmp.path() + QStringLiteral("/windows/TEMP");
        const double toFile = seconds([&] {
            for (const QString& h : containers) util.UnpackContainer(h, QStringLiteral("tmp.qor"), out, password);
        });
        const double copy = seconds([&] {
            for (const QString& p : plains) {
                QFile::remove(out + QStringLiteral("/copy.qor"));
                QFile::copy(p, out + QStringLiteral("/copy.qor"));
            }
        });
        const double plainPar = seconds([&] { parallel(n, [&](size_t i) { sink += readAll(plains[i]).size(); }); });
        const double unpackPar = seconds([&] { parallel(n, [&](size_t i) { sink += c::UnpackFile(containers[i], password).size(); }); });

        auto us = [&](double s) { return 1e6 * s / double(n); };
        std::printf("containers: %zu, threads: %u\n", n, std::max(1u, std::thread::hardware_concurrency()));
        std::printf("first unpack (key derivation): %10.1f us\n", 1e6 * cold);
        std::printf("%-36s %8.2f us/doc\n", "plain read, one thread", us(plain));
        std::printf("%-36s %8.2f us/doc  (%.2fx plain)\n", "unpack in memory, one thread", us(unpack), unpack / plain);
        std::printf("%-36s %8.2f us/doc\n", "plain copy to a file, one thread", us(copy));
        std::printf("%-36s %8.2f us/doc  (%.2fx plain copy)\n", "unpack to tmp.qor, one thread", us(toFile), toFile / copy);
        std::printf("%-36s %8.2f us/doc\n", "plain read, all cores", us(plainPar));
        std::printf("%-36s %8.2f us/doc  (%.2fx plain)\n", "unpack in memory, all cores", us(unpackPar), unpackPar / plainPar);
        std::printf("key derivations in this run: %llu\n", static_cast<unsigned long long>(c::KeyDerivationCount()));
    } catch (const platform::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}
