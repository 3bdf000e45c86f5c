#pragma once

#include <QString>

// Certificates for a TLS broker, made with the openssl command line in a test's folder.
namespace certificates {

// A self-signed CA: DIR/NAME.pem and its key DIR/NAME.key. False, with the reason, on failure.
bool MakeCa(const QString& dir, const QString& name, QString* problem);

// A server certificate DIR/NAME.pem with its key DIR/NAME.key, signed by the CA DIR/CA.pem, for
// the names in altNames as openssl writes a subjectAltName ("IP:127.0.0.1", "DNS:localhost").
bool MakeServer(const QString& dir, const QString& ca, const QString& name, const QString& altNames,
                QString* problem);

// A client certificate DIR/NAME.pem with its key DIR/NAME.key, signed by the CA DIR/CA.pem.
bool MakeClient(const QString& dir, const QString& ca, const QString& name, QString* problem);

}  // namespace certificates
