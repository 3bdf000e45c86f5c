/*
 * Makes short-lived keys and certificates by running the openssl program in a folder the caller
 * names. Each step leaves its files there under the given name, and later steps find them by that
 * name, so a CA must be made in the folder before anything is signed with it. Every function
 * returns false at the first step that fails, with the reason in problem.
 */
#include "Certificates.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace certificates {
namespace {
// The system's openssl.cnf is left out: what a certificate holds is said here.
const char* const kConfig =
    "[req]\n"
    "distinguished_name = dn\n"
    "prompt = no\n"
    "[dn]\n"
    "[ca]\n"
    "basicConstraints = critical, CA:true\n"
    "keyUsage = critical, keyCertSign, cRLSign\n"
    "subjectKeyIdentifier = hash\n";

// Opening for writing alone truncates the file, so openssl.cnf can be written anew for each
// certificate. A short write counts as a failure.
bool Write(const QString& path, const QByteArray& text, QString* problem) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
        *problem = path + ": " + file.errorString();
        return false;
    }
    return true;
}

// Arguments can name files without a path, since the process runs in dir. The exit code means
// something only after a normal exit, so the exit status is tested first. The merged channels
// bring what openssl writes on stderr into the message.
bool OpenSsl(const QString& dir, const QStringList& args, QString* problem) {
    QProcess openssl;
    openssl.setWorkingDirectory(dir);
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"), args);
    if (!openssl.waitForFinished(30000) || openssl.exitStatus() != QProcess::NormalExit ||
        openssl.exitCode() != 0) {
        *problem = QStringLiteral("openssl %1: %2 %3 (scripts/deps.sh installs openssl)")
                       .arg(args.join(' '), openssl.errorString(), QString::fromUtf8(openssl.readAll()));
        return false;
    }
    return true;
}

bool MakeKey(const QString& dir, const QString& name, QString* problem) {
    return OpenSsl(
        dir, {"genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256", "-out", name + ".key"},
        problem);
}
}  // namespace

bool MakeCa(const QString& dir, const QString& name, QString* problem) {
    if (!Write(QDir(dir).filePath("openssl.cnf"), kConfig, problem) || !MakeKey(dir, name, problem))
        return false;
    // With -x509, req signs the certificate with its own key instead of writing a request. The
    // "ca" section marks it as an authority, without which verifiers would not accept it as an
    // issuer.
    return OpenSsl(dir,
                   {"req", "-config", "openssl.cnf", "-new", "-x509", "-key", name + ".key", "-subj",
                    "/CN=Kalvetra test " + name, "-extensions", "ca", "-days", "2", "-out", name + ".pem"},
                   problem);
}

namespace {
// The order matters: the request needs the key, and the signing needs the request, the extension
// file and the CA's two files. The extensions are given at signing because x509 does not copy them
// from a request by default.
bool MakeSigned(const QString& dir, const QString& ca, const QString& name, const QByteArray& extensions,
                QString* problem) {
    // The common name is no host name, so that only the alternative names can match.
    return Write(QDir(dir).filePath("openssl.cnf"), kConfig, problem) &&
           Write(QDir(dir).filePath(name + ".ext"), extensions, problem) && MakeKey(dir, name, problem) &&
           OpenSsl(dir,
                   {"req", "-config", "openssl.cnf", "-new", "-key", name + ".key", "-subj",
                    "/CN=Kalvetra test broker", "-out", name + ".csr"},
                   problem) &&
           OpenSsl(dir,
                   {"x509", "-req", "-in", name + ".csr", "-CA", ca + ".pem", "-CAkey", ca + ".key",
                    "-CAcreateserial", "-days", "2", "-extfile", name + ".ext", "-out", name + ".pem"},
                   problem);
}
}  // namespace

bool MakeServer(const QString& dir, const QString& ca, const QString& name, const QString& altNames,
                QString* problem) {
    return MakeSigned(dir, ca, name,
                      "basicConstraints = CA:false\n"
                      "extendedKeyUsage = serverAuth\n"
                      "subjectAltName = " +
                          altNames.toUtf8() + "\n",
                      problem);
}

bool MakeClient(const QString& dir, const QString& ca, const QString& name, QString* problem) {
    // The usage is clientAuth alone, so a peer that checks the purpose will not take this
    // certificate for a server's.
    return MakeSigned(dir, ca, name,
                      "basicConstraints = CA:false\n"
                      "extendedKeyUsage = clientAuth\n",
                      problem);
}

}  // namespace certificates
